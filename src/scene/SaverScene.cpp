#include "scene/SaverScene.h"

#include <algorithm>

namespace nivora {

namespace {

template <typename T> T* Make(TComponent* Owner, TSpriteSurface& Surface, const char* Name) {
    auto* Made = MakeComponent<T>(Owner, Name);
    Made->SetSpriteSurface(&Surface);
    return Made;
}

void SetUpEngine(TSpriteEngine& Engine) {
    Engine.SetPriority(0);
    Engine.SetRandomizeStartingPosition(false);
    Engine.SetYield(false);
}

} // namespace

TSaverScene::TSaverScene(TComponent* Owner, TSpriteSurface& Surface,
                         const std::function<void(TBitmap&)>& LoadPicture)
    : FSurface(Surface) {
    FStorm = Make<TStormSpriteFactory>(Owner, Surface, "StormSF1");
    FStorm->SetStormType(stSnow);
    FStorm->SetParticles(SnowCountSetting.DefaultNumber());
    FStorm->SetStormWidth(200);
    FStorm->SetStormHeight(150);
    FStorm->SetColorIndexSnow(SnowColor);
    FStorm->SetColorIndexRain(RainColor);

    FSnowEngine = Make<TSpriteEngine>(Owner, Surface, "SpriteEngine2");
    SetUpEngine(*FSnowEngine);

    FBack = Make<TBitmapSpriteFactory>(Owner, Surface, "BitmapSpriteBack");
    if (LoadPicture)
        LoadPicture(FBack->Bitmap());
    FBack->SetFramesX(0);
    FBack->SetFramesY(0);
    FBack->SetTransparent(false);
    FBack->SetTransparentColorIndex(0);
    FBack->SetAnimationDirection(dirForward);
    FBack->SetAnimationInterval(0);

    FBackEngine = Make<TSpriteEngine>(Owner, Surface, "SpriteEngineBack");
    SetUpEngine(*FBackEngine);

    if (Owner != nullptr)
        return;
    TComponent* Made[] = {FStorm, FSnowEngine, FBack, FBackEngine};
    for (int I = 0; I < 4; ++I)
        FOwned[I].reset(Made[I]);
    for (auto& Component : FOwned)
        Component->Loaded();
}

TSaverScene::~TSaverScene() = default;

void TSaverScene::SetUpSurface(TSpriteSurface& Surface) {
    Surface.SetActive(false);
    // The backdrop covers every pixel of every frame: blanking first would be drawn over.
    Surface.SetAutoBlank(false);
    Surface.SetAutoBlankColorIndex(0);
    Surface.SetAnimationInterval(StepInterval);
    Surface.SetBitDepth(bd16);
    Surface.SetShowPerformance(false);
    Surface.SetDamageTracking(true);
    Surface.SetUseVirtualSize(false);
}

void TSaverScene::SetPicture(const TBitmap& Picture) {
    FBack->SetBitmap(&Picture);
    FBackdrop.Invalidate();
}

TSprite* TSaverScene::StartStorm(int32_t Width, int32_t Height) {
    FStorm->SetStormType(stSnow);
    FStorm->SetStormHeight(Height);
    FStorm->SetStormWidth(Width);
    return FSnowEngine->AddSprite(FStorm->CreateSprite());
}

void TSaverScene::RestartStorm(int32_t Width, int32_t Height) {
    EndStorms();
    StartStorm(Width, Height);
}

void TSaverScene::StartStorms(const std::vector<TStormArea>& Areas, TPoint Origin) {
    for (const TStormArea& Area : Areas) {
        const int32_t Scale = std::max(Area.Scale, 1);
        FStorm->SetScale(Scale);
        FStorm->SetParticles(Area.Count);
        // Logical pixels enough to reach the area's last device pixel.
        TSprite* Storm = StartStorm((Area.Bounds.Right - Area.Bounds.Left + Scale - 1) / Scale,
                                    (Area.Bounds.Bottom - Area.Bounds.Top + Scale - 1) / Scale);
        // One storm starts at the surface's corner, as it always has.
        if (Areas.size() > 1 && Storm != nullptr) {
            Storm->SetX(static_cast<float>(Area.Bounds.Left - Origin.X));
            Storm->SetY(static_cast<float>(Area.Bounds.Top - Origin.Y));
        }
    }
}

void TSaverScene::RestartStorms(const std::vector<TStormArea>& Areas, TPoint Origin) {
    EndStorms();
    StartStorms(Areas, Origin);
}

void TSaverScene::EndStorms() {
    // Admitted or still waiting for its first frame, the old storm goes at the next pass.
    for (int32_t I = FSnowEngine->SpriteCount() + FSnowEngine->PendingCount(); I-- > 0;)
        FSnowEngine->KillSprite(FSnowEngine->Sprites(I));
}

void TSaverScene::DrawBackdrop(TCanvas& Canvas, TDIBCanvas& Dib) {
    FBackdrop.Draw(Canvas, Dib, FBack->Bitmap(),
                   FSurface.TracksDamageOf(Dib) ? &FSurface.Damage() : nullptr);
}

} // namespace nivora
