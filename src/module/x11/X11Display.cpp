/*
 * Fits a single X11 window to the module's display interface, acting as both the display and its
 * only image. Calls go straight to the window, whose events are translated into the module's own.
 * OpenModuleDisplay finds the place from the options, opens the window and refuses a pixel format
 * the saver cannot draw.
 */
#include "module/x11/X11Display.h"

#include "module/x11/X11Options.h"

#include <poll.h>

namespace nivora {

TX11Display::TX11Display(std::unique_ptr<TX11Window> Window, bool OwnWindow)
    : FWindow(std::move(Window)), FOwnWindow(OwnWindow) {}

std::vector<TDisplayOutput> TX11Display::Outputs() const {
    TDisplayOutput Output;
    Output.Width = FWindow->Width();
    Output.Height = FWindow->Height();
    Output.Dpi = FWindow->Dpi();
    // The area is the whole screen, while Width and Height are the window's own.
    Output.AreaWidth = FWindow->ScreenWidth();
    Output.AreaHeight = FWindow->ScreenHeight();
    return {Output};
}

// Events without a meaning for the saver are skipped within the loop, so an empty result means the
// window had none left, not that one was ignored.
TDisplayEvent TX11Display::NextEvent() {
    for (;;) {
        switch (FWindow->NextEvent()) {
        case xeNone:
            return {};
        case xeInput:
            // A key or a click on its own window was meant, and ends it at once.
            if (FOwnWindow)
                return {deKey};
            // Leaves the switch only: input on a window that is not ours is dropped, and the next
            // event is read.
            break;
        case xeClose:
            return {deClose};
        case xeResize:
            return {deResize};
        case xeExpose:
            return {deExpose};
        default:
            break;
        }
    }
}

bool TX11Display::FinishWait(short Events) {
    // A lost server ends the process from the window's own watch; a hang-up seen here first
    // ends the loop.
    return (Events & (POLLERR | POLLHUP)) == 0;
}

TVisualFormat TX11Display::Format() const {
    const TX11PixelLayout& L = FWindow->Layout();
    return TVisualFormat{L.BitsPerPixel, L.RedMask, L.GreenMask, L.BlueMask, L.MsbFirst};
}

// With Whole set, Parts is not looked at.
bool TX11Display::Put(const std::vector<TRect>& Parts, bool Whole) {
    return Whole ? FWindow->PutImage(0, 0, FWindow->Width(), FWindow->Height())
                 : FWindow->PutImageParts(Parts);
}

const TDisplayOptions& DisplayPartOptions() {
    return X11DisplayOptions();
}

const char* DisplayProgramName() {
    return "snowsaver";
}

std::unique_ptr<IModuleDisplay> OpenModuleDisplay(const TModuleOptions& Options,
                                                  TDisplayFailure& Failure) {
    const TX11Place Place = X11PlaceOf(Options);
    std::unique_ptr<TX11Window> Window = TX11Window::Open(Place, Failure.Message);
    if (!Window)
        return nullptr;
    auto Display = std::make_unique<TX11Display>(std::move(Window), Place.Kind == TX11Place::Own);
    // Format needs the open window, so the check comes after it; returning null destroys the
    // display and its window with it.
    if (!Display->Format().Supported()) {
        Failure.Message = "the display's pixel format is not supported";
        return nullptr;
    }
    return Display;
}

} // namespace nivora
