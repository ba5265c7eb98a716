#pragma once

#include "module/CreditLine.h"
#include "module/ModuleOptions.h"
#include "platform/graphics/OffscreenBuffer.h"
#include "platform/system/ScreenPresence.h"
#include "scene/SaverCore.h"
#include "sprites/SpriteSurface.h"

#include <functional>
#include <memory>

namespace nivora {

// The saver as the module shows it: the credit line over a surface that fills the rest of
// the window, with the saver's scene on it, set up from the command line. The same for a
// window on the display and for a picture rendered without one.
class TSaverModule {
public:
    // LoadBuiltInScene fills the picture the saver shows without -scene. A null buffer or
    // presence keeps the platform's.
    TSaverModule(const TModuleOptions& Options, TSmoothTextEngine& Engine,
                 const std::function<void(TBitmap&)>& LoadBuiltInScene,
                 std::unique_ptr<IOffscreenBuffer> Buffer,
                 std::unique_ptr<IScreenPresence> Presence);
    ~TSaverModule();
    TSaverModule(const TSaverModule&) = delete;
    TSaverModule& operator=(const TSaverModule&) = delete;

    TSpriteSurface& Surface() { return FSurface; }
    TSaverCore& Core() { return FCore; }
    TSaverScene& Scene() { return FCore.Scene(); }
    TCreditLine& Credit() { return FCredit; }

    // Device pixels one of the saver's pixels takes: the credit line's text is drawn that much
    // larger, and Start's storm plots blocks that size. Before SetWindowSize.
    void SetScale(int32_t Scale);
    // The window's size: the credit line across its top, the surface below.
    void SetWindowSize(int32_t Width, int32_t Height);
    // Lets the storm loose over the display's size at Scale; with Run, the pacing thread
    // starts.
    void Start(int32_t DisplayWidth, int32_t DisplayHeight, bool Run, int32_t Scale = 1);
    // The display grew or shrank: the storm starts anew over its new size.
    void Reshape(int32_t DisplayWidth, int32_t DisplayHeight, int32_t Scale = 1) {
        FCore.Reshape(DisplayWidth, DisplayHeight, Scale);
    }

    // The whole window after the frames so far, as 16-bit pixels, rows 2 * Width apart:
    // the credit line, the surface's last frame, black where neither reaches.
    std::vector<uint8_t> WindowPicture(int32_t Width, int32_t Height);

private:
    TScoped<TSpriteSurface> FSurface{nullptr};
    TSaverCore FCore;
    TCreditLine FCredit;
};

} // namespace nivora
