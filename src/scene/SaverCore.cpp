#include "scene/SaverCore.h"

namespace nivora {

TSaverCore::TSaverCore(TComponent* Owner, TSpriteSurface& Surface,
                       const std::function<void(TBitmap&)>& LoadBuiltInScene, TEndRules Rules)
    : FScene(Owner, Surface, LoadBuiltInScene), FRules(Rules), FCaption(CreditLine) {}

void TSaverCore::Init(const TSaverConfig& Config) {
    FConfig = Config;
    // The scene's rows say theirs when the picture is loaded.
    for (const TSettingRow* Row : SettingsSchema)
        if (!Row->ErrorReplaces && Row->Bad != nullptr && Config.*Row->Bad)
            FCaption += Row->Error;
}

bool TSaverCore::LoadScene(const TSaverConfig& Config) {
    // Once a run: a file that failed or was slow would only fail or be slow again.
    if (FSceneLoaded)
        return FSceneShown;
    FSceneLoaded = true;
    bool Shown = !Config.SceneBad();
    if (Shown && Config.CustomScene()) {
        try {
            // Converted for showing on the loading worker, within its time: nothing of the
            // picture's size is left to this thread.
            TBitmap Picture;
            Picture.LoadFromFile(Config.SceneImage,
                                 [Convert = FScene.Surface().Converter()](TBitmap& Loaded) {
                                     Loaded.Exchange(*Convert(Loaded));
                                 });
            FScene.TakeConvertedPicture(Picture);
        } catch (const std::exception&) {
            Shown = false;
        }
    }
    if (!Shown)
        FCaption = SceneImageSetting.Error;
    FSceneShown = Shown;
    return Shown;
}

void TSaverCore::Start(const TMonitorLayout& Layout) {
    const TRect Surface = Layout.Surface();
    FScene.StartStorms(Layout.Storms(FConfig.SnowCount, SnowCountSetting.High),
                       TPoint{Surface.Left, Surface.Top}, StormKind());
    FStarted = true;
}

void TSaverCore::Start(int32_t Width, int32_t Height, int32_t Scale) {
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
    const bool First = FRules.FrameDrawn(Now);
    if (Canvas != nullptr && Dib != nullptr)
        FScene.DrawBackdrop(*Canvas, *Dib);
    return First;
}

bool TSaverCore::Event(TInput Input, TPoint Pointer, uint32_t Now) {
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
