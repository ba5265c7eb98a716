/*
 * Drives one run of the saver: settings become a caption and storms, a chosen picture is loaded on
 * a worker, and frames and input go to the end rules. Init must come before Start, since the
 * storms take their count and style from the settings it keeps. The picture load is polled from
 * the caller's thread, and its three outcomes (shown, failed, out of time) all pass through
 * EndSceneLoad, which drops the worker and settles the caption.
 */
#include "scene/SaverCore.h"

#include <algorithm>

namespace nivora {

TSaverCore::TSaverCore(TComponent* Owner, TSpriteSurface& Surface,
                       const std::function<void(TBitmap&)>& LoadBuiltInScene, TEndRules Rules)
    : FScene(Owner, Surface, LoadBuiltInScene), FRules(Rules), FCaption(CreditLine) {}

void TSaverCore::Init(const TSaverConfig& Config) {
    // Kept whole, because Start and every later Reshape read the count and the style from here.
    FConfig = Config;
    // The scene's rows say theirs when the picture is loaded.
    for (const TSettingRow* Row : SettingsSchema)
        if (!Row->ErrorReplaces && Row->Bad != nullptr && Config.*Row->Bad)
            FCaption += Row->Error;
}

void TSaverCore::StartSceneLoad(const TSaverConfig& Config, uint32_t Now) {
    // Once a run: a file that failed or was slow would only fail or be slow again.
    if (FSceneLoaded)
        return;
    FSceneLoaded = true;
    if (Config.SceneBad()) {
        EndSceneLoad(false);
        return;
    }
    // The built-in scene is in place already, so this counts as shown without a worker.
    if (!Config.CustomScene()) {
        EndSceneLoad(true);
        return;
    }
    try {
        // Decoded on the loading worker straight into the surface's format, within its
        // time: nothing of the picture's size is left to this thread, and no second copy of
        // it is made.
        FLoad = std::make_unique<TBitmapLoad>(
            Config.SceneImage,
            [Shape = FScene.Surface().Shaper()](TByteSource& File, const TGivenUp& GivenUp,
                                                TBitmap& Loaded) {
                // Shape is fetched on this thread and captured by value; the worker's function
                // holds no pointer to this object.
                Shape(Loaded);
                DecodePictureFile(File, GivenUp, Loaded);
            },
            FOpen);
        FLoadStarted = Now;
    } catch (const std::exception&) {
        EndSceneLoad(false);
    }
}

bool TSaverCore::CheckSceneLoad(uint32_t Now, std::chrono::milliseconds Wait) {
    if (!FLoad)
        return false;
    // Unsigned subtraction keeps this right when the millisecond clock wraps: started at
    // 4294967290 and asked at 10, it gives 16.
    const auto Waited = std::chrono::milliseconds(Now - FLoadStarted);
    const std::chrono::milliseconds Left =
        Waited >= FileReadLimit ? std::chrono::milliseconds{} : FileReadLimit - Waited;
    // Even with no time left the load is asked once more, so a picture that is ready late is still
    // taken.
    if (!FLoad->WaitFor(std::min(Wait, Left))) {
        // With 200 ms left, a Wait of 50 returns here with the load still running, while a Wait of
        // 300 is cut to 200 and falls through to give it up.
        if (Waited + std::min(Wait, Left) < FileReadLimit)
            return false;
        EndSceneLoad(false);
        return true;
    }
    bool Shown = true;
    try {
        // The picture is taken while FLoad still lives; EndSceneLoad destroys it. An exception
        // from here becomes an answer of not shown.
        FScene.TakeConvertedPicture(*FLoad->Take());
    } catch (const std::exception&) {
        Shown = false;
    }
    EndSceneLoad(Shown);
    return true;
}

bool TSaverCore::LoadScene(const TSaverConfig& Config) {
    StartSceneLoad(Config, 0);
    // For a load begun just above, no time has passed at 0, so the wait is the whole limit and the
    // load has ended on return.
    CheckSceneLoad(0, FileReadLimit);
    return FSceneShown;
}

void TSaverCore::EndSceneLoad(bool Shown) {
    // Given up on, its worker stops and frees what it made.
    FLoad.reset();
    // This replaces the whole line, with any errors Init had added to it.
    if (!Shown)
        FCaption = SceneImageSetting.Error;
    FSceneShown = Shown;
}

void TSaverCore::Start(const TMonitorLayout& Layout) {
    const TRect Surface = Layout.Surface();
    // The count grows with the area the monitors show, so it is capped again at the setting's
    // highest value.
    FScene.StartStorms(Layout.Storms(FConfig.SnowCount, SnowCountSetting.High),
                       TPoint{Surface.Left, Surface.Top}, StormKind());
    FStarted = true;
}

void TSaverCore::Start(int32_t Width, int32_t Height, int32_t Scale) {
    // One area from the corner, with the stored count used as it is, however large the area.
    FScene.StartStorms({TStormArea{TRect{0, 0, Width, Height}, Scale, FConfig.SnowCount}}, {},
                       StormKind());
    FStarted = true;
}

void TSaverCore::Reshape(int32_t Width, int32_t Height, int32_t Scale) {
    if (!FStarted)
        return;
    FScene.RestartStorms({TStormArea{TRect{0, 0, Width, Height}, Scale, FConfig.SnowCount}}, {},
                         StormKind());
}

void TSaverCore::Place(const TMonitorLayout& Layout, const TRect& SurfaceBounds) {
    FScene.SetBackdropAreas(Layout.SceneAreas(SurfaceBounds));
}

void TSaverCore::Reshape(const TMonitorLayout& Layout) {
    if (!FStarted)
        return;
    const TRect Surface = Layout.Surface();
    FScene.RestartStorms(Layout.Storms(FConfig.SnowCount, SnowCountSetting.High),
                         TPoint{Surface.Left, Surface.Top}, StormKind());
}

TStormType TSaverCore::StormKind() const {
    return FConfig.SnowStyle() == styleSettling ? stSettling : stSnow;
}

bool TSaverCore::Draw(TCanvas* Canvas, TDIBCanvas* Dib, uint32_t Now) {
    // Told of the frame before the canvases are checked, so the grace period begins even when
    // there is nothing to draw on.
    const bool First = FRules.FrameDrawn(Now);
    if (Canvas != nullptr && Dib != nullptr)
        FScene.DrawBackdrop(*Canvas, *Dib);
    return First;
}

bool TSaverCore::Event(TInput Input, TPoint Pointer, uint32_t Now) {
    // Keys and window buttons end the saver without asking the rules; presses and moves are left
    // to FRules, which may refuse them.
    switch (Input) {
    case inKey:
    case inWindowButton:
        return true;
    case inPress:
        return FRules.Press(Now);
    case inSurfaceMove:
        return FRules.SurfaceMove(Pointer, Now);
    case inWindowMove:
        return FRules.WindowMove(Pointer);
    }
    return false;
}

} // namespace nivora
