/*
 * Builds the components of the picture and the snow on one surface, and keeps settling snow in
 * step with what lies behind it. StartStorms turns device rectangles into storms in logical pixels
 * and hands them to the snow engine, while FSettling remembers those that need a landing profile.
 * A change of picture, of its areas or of a storm's position makes the profiles out of date, so
 * each such step here ends by refitting them. Ending the storms must drop them from FSettling, as
 * the engine holds them.
 */
#include "scene/SaverScene.h"

#include <algorithm>

namespace nivora {

namespace {

// With no owner, nothing holds the component yet: the constructor must put it in FOwned.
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
    // All four are held before the first Loaded is called, so an exception from it still frees
    // them.
    TComponent* Made[] = {FStorm, FSnowEngine, FBack, FBackEngine};
    for (int I = 0; I < 4; ++I)
        FOwned[I].reset(Made[I]);
    for (auto& Component : FOwned)
        Component->Loaded();
}

// The engines may be gone already, or go after the backdrop: the backdrop and its layers
// tell each other when they go.
TSaverScene::~TSaverScene() = default;

void TSaverScene::SetUpSurface(TSpriteSurface& Surface) {
    Surface.SetActive(false);
    // The backdrop covers every pixel of every frame: blanking first would be drawn over.
    Surface.SetAutoBlank(false);
    Surface.SetAutoBlankColorIndex(0);
    Surface.SetAnimationInterval(StepInterval);
    Surface.SetBitDepth(bd16);
    Surface.SetShowPerformance(false);
    // DrawBackdrop hands this damage on to the backdrop.
    Surface.SetDamageTracking(true);
    Surface.SetUseVirtualSize(false);
}

void TSaverScene::SetPicture(const TBitmap& Picture) {
    // Comes first because it may raise: the old picture then keeps its profile and the storms
    // their landing rows.
    FBack->SetBitmap(&Picture);
    FBackdrop.Invalidate();
    FBuiltInPicture = false;
    RefitProfiles();
}

void TSaverScene::SetBuiltInProfile(std::span<const int16_t> Rows) {
    FBuiltInProfile.assign(Rows.begin(), Rows.end());
    RefitProfiles();
}

void TSaverScene::RefitProfiles() {
    for (TSettlingStorm* Storm : FSettling)
        UpdateProfile(*Storm);
}

void TSaverScene::SetBackdropAreas(std::vector<TRect> Areas) {
    // The same areas again cost no refit and leave the backdrop as it is.
    if (Areas == FBackdrop.Areas())
        return;
    FBackdrop.SetAreas(std::move(Areas));
    RefitProfiles();
}

// Finds, for each logical column of the storm, the logical row where its snow stops, counted from
// the storm's own top. The column is placed on the surface in device pixels, the area showing
// there is found, and its bottom or the picture's profile gives the row. It depends on the storm's
// position, so it must run again after a move.
void TSaverScene::UpdateProfile(TSettlingStorm& Storm) {
    const TPoint At = Storm.Position();
    const int32_t Scale = Storm.Scale();
    const TBitmap& Picture = FBack->Bitmap();
    // The profile belongs to the built-in picture alone; the size checks also keep the divisions
    // below from dividing by zero.
    const bool Scene =
        FBuiltInPicture && !FBuiltInProfile.empty() && Picture.Width() > 0 && Picture.Height() > 0;
    // Without areas the picture covers the surface.
    std::vector<TRect> Areas = FBackdrop.Areas();
    if (Areas.empty())
        Areas.push_back(TRect{0, 0, FSurface.Width(), FSurface.Height()});
    // A column that no area covers keeps the storm's full height.
    std::vector<int32_t> Rows(static_cast<std::size_t>(Storm.StormWidth()), Storm.StormHeight());
    for (int32_t C = 0; C < Storm.StormWidth(); ++C) {
        // The middle of the column decides: for a storm at 100 with scale 2, column 3 looks at
        // pixel 107.
        const int32_t X = At.X + C * Scale + Scale / 2;
        // Later areas are drawn over earlier ones.
        for (auto A = Areas.rbegin(); A != Areas.rend(); ++A) {
            if (X < A->Left || X >= A->Right || A->Bottom <= A->Top)
                continue;
            int32_t Bottom = A->Bottom;
            if (Scene) {
                // Maps the pixel back to a picture column: 960 in an area 1920 wide over a picture
                // 640 wide is column 320. The product is taken in 64 bits so that large sizes
                // cannot overflow.
                const auto Column = static_cast<std::size_t>(
                    int64_t{X - A->Left} * Picture.Width() / (A->Right - A->Left));
                // A column past the profile's end stops at the area's bottom instead.
                if (Column < FBuiltInProfile.size())
                    Bottom = A->Top + static_cast<int32_t>(int64_t{FBuiltInProfile[Column]} *
                                                           (A->Bottom - A->Top) / Picture.Height());
            }
            // Profile row 400 of a picture 480 high, stretched over 0 to 1080, is pixel 900; a
            // storm at the top with scale 2 gets row 450.
            Rows[static_cast<std::size_t>(C)] = (Bottom - At.Y) / Scale;
            break;
        }
    }
    Storm.SetProfile(std::move(Rows));
}

void TSaverScene::TakeConvertedPicture(TBitmap& Picture) {
    // As in SetPicture, the steps after it run only once the picture is in place.
    FBack->TakeConverted(Picture);
    FBackdrop.Invalidate();
    FBuiltInPicture = false;
    RefitProfiles();
}

TSprite* TSaverScene::StartStorm(int32_t Width, int32_t Height) {
    // Count, scale and kind come from the factory's present properties, which the last storm
    // started may have changed.
    TStormSetup Setup = FStorm->Setup();
    Setup.Width = Width;
    Setup.Height = Height;
    return StartStorm(Setup);
}

TSprite* TSaverScene::StartStorm(const TStormSetup& Setup) {
    // The factory describes the last storm made, as the saver window's description has it.
    FStorm->SetStormHeight(Setup.Height);
    FStorm->SetStormWidth(Setup.Width);
    FStorm->SetParticles(Setup.Count);
    FStorm->SetScale(Setup.Scale);
    // The engine owns the storm from here; FSettling keeps a plain pointer to it.
    TSprite* Storm = FSnowEngine->AddSprite(FStorm->CreateStorm(Setup));
    if (auto* Settling = dynamic_cast<TSettlingStorm*>(Storm)) {
        FSettling.push_back(Settling);
        Settling->SetBackdrop(&FBackdrop);
        // Fitted at the position the storm has now; a caller that moves it must refit it.
        UpdateProfile(*Settling);
    }
    return Storm;
}

void TSaverScene::RestartStorm(int32_t Width, int32_t Height) {
    EndStorms();
    StartStorm(Width, Height);
}

void TSaverScene::StartStorms(const std::vector<TStormArea>& Areas, TPoint Origin,
                              TStormType Kind) {
    for (const TStormArea& Area : Areas) {
        // At least 1, as it divides below. An area 1921 pixels wide at scale 2 rounds up to 961
        // logical columns.
        const int32_t Scale = std::max(Area.Scale, 1);
        // Logical pixels enough to reach the area's last device pixel.
        TSprite* Storm = StartStorm(TStormSetup{
            (Area.Bounds.Right - Area.Bounds.Left + Scale - 1) / Scale,
            (Area.Bounds.Bottom - Area.Bounds.Top + Scale - 1) / Scale, Scale, Area.Count, Kind});
        // One storm starts at the surface's corner, as it always has.
        if (Areas.size() > 1 && Storm != nullptr) {
            // Areas are in the window's coordinates and sprites in the surface's: with the surface
            // at 0, 20, an area at 1920, 0 puts its storm at 1920, -20.
            Storm->SetX(static_cast<float>(Area.Bounds.Left - Origin.X));
            Storm->SetY(static_cast<float>(Area.Bounds.Top - Origin.Y));
            // StartStorm fitted the profile before this move, so it would hold the landing rows of
            // another place.
            if (auto* Settling = dynamic_cast<TSettlingStorm*>(Storm))
                UpdateProfile(*Settling);
        }
    }
}

void TSaverScene::RestartStorms(const std::vector<TStormArea>& Areas, TPoint Origin,
                                TStormType Kind) {
    EndStorms();
    StartStorms(Areas, Origin, Kind);
}

void TSaverScene::EndStorms() {
    // Detached before they are killed, since they live on until the engine's next pass and must
    // not touch the backdrop that new storms will use.
    for (TSettlingStorm* Storm : FSettling)
        Storm->SetBackdrop(nullptr);
    // Emptied now, so that a refit cannot reach a storm the engine has destroyed.
    FSettling.clear();
    // Admitted or still waiting for its first frame, the old storm goes at the next pass.
    for (int32_t I = FSnowEngine->SpriteCount() + FSnowEngine->PendingCount(); I-- > 0;)
        FSnowEngine->KillSprite(FSnowEngine->Sprites(I));
}

void TSaverScene::DrawBackdrop(TCanvas& Canvas, TDIBCanvas& Dib) {
    // The damage goes along only when it is tracked for this very Dib; for any other target the
    // backdrop gets null.
    FBackdrop.Draw(Canvas, Dib, FBack->Bitmap(),
                   FSurface.TracksDamageOf(Dib) ? &FSurface.Damage() : nullptr);
}

} // namespace nivora
