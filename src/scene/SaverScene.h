#pragma once

#include "platform/controls/Component.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "raster/DIBCanvas.h"
#include "scene/MonitorLayout.h"
#include "scene/SettingsSchema.h"
#include "sprites/BitmapSpriteFactory.h"
#include "sprites/SceneBackdrop.h"
#include "sprites/SettlingStorm.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace nivora {

// What the saver shows on its surface: the scene stretched behind snow falling over the whole
// desktop. Every front end (the saver window, the native module, the headless frame, the
// benchmark) builds its frame through this one class, so what a test pins is the saver.
class TSaverScene {
public:
    static constexpr uint16_t SnowColor = 65503;
    static constexpr uint16_t RainColor = 33808;
    static constexpr int32_t StepInterval = 5;

    // Makes the saver's components on Surface, in the order the saver window describes them:
    // the storm, its engine, the picture and its engine. With an Owner (a form) the owner
    // holds them and calls their Loaded with its own; without one the scene holds them and
    // they are loaded at once. LoadPicture fills the picture where the description loads it.
    TSaverScene(TComponent* Owner, TSpriteSurface& Surface,
                const std::function<void(TBitmap&)>& LoadPicture = {});
    ~TSaverScene();
    TSaverScene(const TSaverScene&) = delete;
    TSaverScene& operator=(const TSaverScene&) = delete;

    // The surface's own settings as the saver uses them: 16 bits, 5 ms steps, a blank first.
    static void SetUpSurface(TSpriteSurface& Surface);

    TStormSpriteFactory& Storm() { return *FStorm; }
    TSpriteEngine& SnowEngine() { return *FSnowEngine; }
    TBitmapSpriteFactory& Back() { return *FBack; }
    TSpriteEngine& BackEngine() { return *FBackEngine; }
    // The picture behind the snow, in the surface's format.
    TBitmap& Picture() { return FBack->Bitmap(); }
    // Takes a copy of Picture; raises, leaving the old one, when it cannot be converted.
    // Snow settles on the monitors' bottoms over a user's picture.
    void SetPicture(const TBitmap& Picture);
    // Where snow stops on the built-in picture: for each of its columns, the row (in the
    // picture's own pixels) under the last that snow may take, stretched with the picture.
    // Used while the picture is the one the scene was made with.
    void SetBuiltInProfile(std::span<const int16_t> Rows);
    // The same for a picture already in the surface's format (as Surface().Shaper() makes it),
    // taken without a copy.
    void TakeConvertedPicture(TBitmap& Picture);
    TSpriteSurface& Surface() { return FSurface; }

    // Lets a storm loose over Width x Height logical pixels with the flakes, the scale and
    // the kind set on Storm(); the storm made.
    TSprite* StartStorm(int32_t Width, int32_t Height);
    // Lets the storm Setup describes loose; the storm made. Storm()'s properties then
    // describe it, as the saver's description has them.
    TSprite* StartStorm(const TStormSetup& Setup);
    // The storms let loose before end; a new one starts as StartStorm does.
    void RestartStorm(int32_t Width, int32_t Height);
    // One storm of Kind for each area, with its scale and count, over its rectangle of a
    // window whose surface lies at Origin. A single storm starts at the surface's corner.
    void StartStorms(const std::vector<TStormArea>& Areas, TPoint Origin, TStormType Kind);
    void RestartStorms(const std::vector<TStormArea>& Areas, TPoint Origin, TStormType Kind);
    // The picture stretched over Canvas's clip rectangle, or over each of the areas set
    // (one for each monitor): the surface's BeforeSpriteRender.
    void DrawBackdrop(TCanvas& Canvas, TDIBCanvas& Dib);
    void SetBackdropAreas(std::vector<TRect> Areas);
    // The surface was resized: settling storms find their surfaces again.
    void RefitProfiles();
    // The storms that settle, now running.
    const std::vector<TSettlingStorm*>& SettlingStorms() const { return FSettling; }

private:
    void EndStorms();
    // A settling storm's surface from the picture's profile, or the monitors' bottoms,
    // over the areas the picture is stretched to.
    void UpdateProfile(TSettlingStorm& Storm);

    TSpriteSurface& FSurface;
    TStormSpriteFactory* FStorm;
    TSpriteEngine* FSnowEngine;
    TBitmapSpriteFactory* FBack;
    TSpriteEngine* FBackEngine;
    // Only without an owner, last made first destroyed.
    std::unique_ptr<TComponent> FOwned[4];
    TSceneBackdrop FBackdrop;
    std::vector<int16_t> FBuiltInProfile;
    bool FBuiltInPicture = true;
    // Not owned: the snow engine holds them.
    std::vector<TSettlingStorm*> FSettling;
};

} // namespace nivora
