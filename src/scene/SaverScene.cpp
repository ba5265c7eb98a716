#include "scene/SaverScene.h"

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

void TSaverScene::StartStorm(int32_t Width, int32_t Height) {
    FStorm->SetStormType(stSnow);
    FStorm->SetStormHeight(Height);
    FStorm->SetStormWidth(Width);
    FSnowEngine->AddSprite(FStorm->CreateSprite());
}

void TSaverScene::RestartStorm(int32_t Width, int32_t Height) {
    // Admitted or still waiting for its first frame, the old storm goes at the next pass.
    for (int32_t I = FSnowEngine->SpriteCount() + FSnowEngine->PendingCount(); I-- > 0;)
        FSnowEngine->KillSprite(FSnowEngine->Sprites(I));
    StartStorm(Width, Height);
}

void TSaverScene::DrawBackdrop(TCanvas& Canvas, TDIBCanvas& Dib) {
    FBackdrop.Draw(Canvas, Dib, FBack->Bitmap(),
                   FSurface.TracksDamageOf(Dib) ? &FSurface.Damage() : nullptr);
}

} // namespace nivora
