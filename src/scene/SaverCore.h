#pragma once

#include "platform/graphics/BitmapFile.h"
#include "scene/CreditLineStyle.h"
#include "scene/EndRules.h"
#include "scene/MonitorLayout.h"
#include "scene/SaverScene.h"
#include "scene/SettingsSchema.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nivora {

// The saver whatever drives it: the Windows saver window and the native module are thin
// front ends over this. It holds the settings, the scene and its storm, the credit line's
// text and what input ends the saver; a front end places its windows, reads its settings
// and hands over its events. The calls follow a saver's life: Init, Start, Reshape on every
// new desktop, Draw on every frame, Event on every input.
class TSaverCore {
public:
    // As TSaverScene: with an Owner (a form) the scene's components are the owner's.
    TSaverCore(TComponent* Owner, TSpriteSurface& Surface,
               const std::function<void(TBitmap&)>& LoadBuiltInScene,
               TEndRules Rules = TEndRules());

    TSaverScene& Scene() { return FScene; }
    TEndRules& Rules() { return FRules; }
    const TSaverConfig& Config() const { return FConfig; }
    // The credit line's text: the line itself, or what a bad setting makes of it.
    const std::string& Caption() const { return FCaption; }

    // The settings to show: the count for the primary monitor, and what the line says of a
    // bad one.
    void Init(const TSaverConfig& Config);
    // The user's scene when Config chooses one, loaded once a run on a worker, so that input
    // is served meanwhile: StartSceneLoad starts it at Now, and CheckSceneLoad, on the same
    // thread, shows the picture once it has come, or gives the load up FileReadLimit after
    // Now. Until then the scene held so far shows. A file that is no picture we can show
    // leaves that scene, and the credit line says so.
    void StartSceneLoad(const TSaverConfig& Config, uint32_t Now);
    // Whether the load ended in this call (the scene or the caption changed); waits up to
    // Wait for it.
    bool CheckSceneLoad(uint32_t Now, std::chrono::milliseconds Wait = {});
    bool SceneLoading() const { return FLoad != nullptr; }
    // Whether the load ended with the chosen scene shown.
    bool SceneShown() const { return FSceneShown; }
    // The same, waited for: false when the picture is not shown. Later calls give the first
    // one's answer.
    bool LoadScene(const TSaverConfig& Config);
    // Where the picture's file is opened (a test's slow file).
    void SetPictureOpener(TFileOpener Open) { FOpen = std::move(Open); }
    // The storm over the whole desktop, as much snow on every monitor as on the primary, each
    // monitor's at its own scale.
    void Start(const TMonitorLayout& Layout);
    // The storm over Width x Height device pixels at Scale, with the count as set.
    void Start(int32_t Width, int32_t Height, int32_t Scale = 1);
    // A new storm over an area of a new size, as Reshape gives a new desktop; nothing before
    // Start.
    void Reshape(int32_t Width, int32_t Height, int32_t Scale = 1);
    bool Started() const { return FStarted; }
    // Where the scene goes on a surface placed at SurfaceBounds: once on every monitor.
    void Place(const TMonitorLayout& Layout, const TRect& SurfaceBounds);
    // Monitors added, removed or resized: a new storm with the count for the new desktop.
    void Reshape(const TMonitorLayout& Layout);

    // The surface's BeforeSpriteRender: the backdrop behind the snow. True on the first
    // frame, when the grace period's drawing part begins.
    bool Draw(TCanvas* Canvas, TDIBCanvas* Dib, uint32_t Now);

    enum TInput : uint8_t {
        inKey,          // a key anywhere: ends it at once
        inPress,        // a key or button over the snow: after the grace period
        inSurfaceMove,  // a move over the snow
        inWindowMove,   // a move the window reports for itself
        inWindowButton, // a button or wheel on the window outside the snow: at once
    };
    // Whether this input ends the saver.
    bool Event(TInput Input, TPoint Pointer, uint32_t Now);

private:
    // The storm the snow style asks for.
    TStormType StormKind() const;

    TSaverScene FScene;
    TEndRules FRules;
    TSaverConfig FConfig;
    std::string FCaption;
    bool FStarted = false;
    bool FSceneLoaded = false;
    bool FSceneShown = false;
    TFileOpener FOpen = OpenDiskFile;
    // The picture on its way; dropping it gives its worker up.
    std::unique_ptr<TBitmapLoad> FLoad;
    uint32_t FLoadStarted = 0;

    void EndSceneLoad(bool Shown);
};

} // namespace nivora
