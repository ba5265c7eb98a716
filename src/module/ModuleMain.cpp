#include "module/ModuleMain.h"

#include "BuiltInScene.h"
#include "module/PixelConverter.h"
#include "module/SaverModule.h"
#include "module/WindowBuffer.h"
#include "module/WindowPresence.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/posix/graphics/PngFile.h"
#include "platform/posix/system/TerminationSignals.h"
#include "platform/x11/controls/X11Loop.h"
#include "text/SmoothText.h"

#include <algorithm>
#include <ostream>

namespace nivora {

namespace {

void LoadBuiltInScene(TBitmap& Bitmap) {
    const auto Bytes = BuiltInSceneBmp();
    DecodeBitmapFile(Bytes.data(), Bytes.size(), Bitmap);
}

int Render(const TModuleOptions& Options, std::ostream& Err) {
    TSaverModule Module(Options, SmoothTextEngine(), LoadBuiltInScene,
                        std::make_unique<TMemoryBuffer>(), nullptr);
    Module.SetWindowSize(Options.Width, Options.Height);
    Module.Start(Options.Width, Options.Height, false);
    for (int32_t Frame = 0; Frame < Options.RenderFrame; ++Frame)
        Module.Surface().RenderFrame();
    const std::vector<uint8_t> Picture = Module.WindowPicture(Options.Width, Options.Height);
    // Red, green and blue bytes: a 24-bit layout stored most significant byte first.
    const TPixelConverter ToRgb(TVisualFormat{24, 0xFF0000, 0x00FF00, 0x0000FF, true});
    std::vector<uint8_t> Rgb(static_cast<std::size_t>(Options.Width) * 3 *
                             static_cast<std::size_t>(Options.Height));
    ToRgb.Convert(Picture.data(), std::ptrdiff_t{Options.Width} * 2, Rgb.data(),
                  std::ptrdiff_t{Options.Width} * 3, Options.Width, Options.Height);
    try {
        WritePngFile(Options.Out, Options.Width, Options.Height, Rgb.data(),
                     std::ptrdiff_t{Options.Width} * 3);
    } catch (const std::exception& E) {
        Err << E.what() << "\n";
        return 1;
    }
    return 0;
}

// Returns the exit code; Signal is the termination signal that ended the loop, or 0.
int Show(const std::string& Program, const TModuleOptions& Options, std::ostream& Err,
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
    Module.SetWindowSize(Window->Width(), Window->Height());
    // The storm covers the screen, as the saver's covers the desktop.
    Module.Start(std::max(Window->ScreenWidth(), Window->Width()),
                 std::max(Window->ScreenHeight(), Window->Height()), true);

    TX11Loop Loop;
    const bool OwnWindow = Place.Kind == TX11Place::Own;
    Signal = Loop.Run(*Window, [&](TX11EventKind Kind) {
        switch (Kind) {
        case xeInput:
            // Input on someone else's window belongs to them.
            if (OwnWindow)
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

} // namespace

int RunModule(const std::string& Program, const std::vector<std::string>& Arguments,
              std::ostream& Out, std::ostream& Err) {
    const TParsedOptions Parsed = ParseModuleOptions(Arguments);
    if (!Parsed.Options) {
        Err << Program << ": " << Parsed.Error << "\n" << ModuleUsage(Program);
        return 1;
    }
    const TModuleOptions& Options = *Parsed.Options;
    if (Options.Help) {
        Out << ModuleUsage(Program);
        return 0;
    }
    if (Options.Version) {
        Out << ModuleVersion();
        return 0;
    }
    if (Options.Target == mtRender)
        return Render(Options, Err);
    int Signal = 0;
    const int Code = Show(Program, Options, Err, Signal);
    // Everything is released by now: the window, the shared memory, the pacing thread.
    if (Signal != 0) {
        Err.flush();
        EndBySignal(Signal);
    }
    return Code;
}

} // namespace nivora
