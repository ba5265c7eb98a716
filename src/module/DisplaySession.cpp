#include "module/ModuleDisplay.h"

#include "module/SaverModule.h"
#include "module/x11/WindowBuffer.h"
#include "module/x11/WindowPresence.h"
#include "platform/x11/controls/X11Loop.h"
#include "scene/DisplayScale.h"
#include "text/SmoothText.h"

#include <algorithm>
#include <ostream>

namespace nivora {

int ShowOnDisplay(const std::string& Program, const TModuleOptions& Options, std::ostream& Err,
                  int& Signal) {
    TX11Place Place;
    Place.Display = Options.Display;
    Place.Kind = Options.Target == mtRoot       ? TX11Place::Root
                 : Options.Target == mtWindowId ? TX11Place::Given
                                                : TX11Place::Own;
    Place.WindowId = Options.WindowId;
    Place.Width = Options.Width;
    Place.Height = Options.Height;
    Place.Placed = Options.Placed;
    Place.Left = Options.Left;
    Place.Top = Options.Top;
    Place.FromRight = Options.FromRight;
    Place.FromBottom = Options.FromBottom;
    Place.Title = "Nivora Screensaver";
    Place.ResName = "snowsaver";
    Place.ResClass = "Snowsaver";
    std::string Error;
    const std::unique_ptr<TX11Window> Window = TX11Window::Open(Place, Error);
    if (!Window) {
        Err << Program << ": " << Error << "\n";
        return 1;
    }
    const TX11PixelLayout Layout = Window->Layout();
    if (!TVisualFormat{Layout.BitsPerPixel, Layout.RedMask, Layout.GreenMask, Layout.BlueMask,
                       Layout.MsbFirst}
             .Supported()) {
        Err << Program << ": the display's pixel format is not supported\n";
        return 1;
    }

    TSmoothTextEngine& Engine = SmoothTextEngine();
    auto Buffer = std::make_unique<TWindowBuffer>(*Window, Engine);
    TWindowBuffer& Frames = *Buffer;
    TSaverModule Module(Options, Engine, LoadBuiltInScene, std::move(Buffer),
                        std::make_unique<TWindowPresence>(*Window));
    Frames.SetCredit(&Module.Credit());
    const int32_t Scale =
        Options.Scale > 0
            ? Options.Scale
            : TDisplayScale::ForScreen(Window->Width(), Window->Height(), Window->Dpi());
    Module.SetScale(Scale);
    Module.SetWindowSize(Window->Width(), Window->Height());
    // The storm covers the screen, as the saver's covers the desktop.
    Module.Start(std::max(Window->ScreenWidth(), Window->Width()),
                 std::max(Window->ScreenHeight(), Window->Height()), true, Scale);

    TX11Loop Loop;
    const bool OwnWindow = Place.Kind == TX11Place::Own;
    Signal = Loop.Run(*Window, [&](TX11EventKind Kind) {
        switch (Kind) {
        case xeInput:
            // Input on someone else's window belongs to them; on its own, a key or a click
            // was meant and ends it at once.
            if (OwnWindow && Module.Core().Event(TSaverCore::inKey, {}, 0))
                Loop.Stop();
            break;
        case xeClose:
            Loop.Stop();
            break;
        case xeResize:
            Module.SetWindowSize(Window->Width(), Window->Height());
            Frames.Invalidate();
            break;
        case xeExpose:
            Frames.Invalidate();
            break;
        default:
            break;
        }
    });
    return 0;
}

} // namespace nivora
