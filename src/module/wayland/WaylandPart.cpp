// What the Wayland part gives the module: its options, its name, and the display.
#include "module/ModuleDisplay.h"
#include "module/wayland/WaylandDisplay.h"

namespace nivora {

namespace {

// Refuses -size when neither -render nor -window is given: an overlay takes its size from the
// compositor, so the option would have no effect.
std::string Check(const TModuleOptions& O) {
    if (O.SizeGiven && !O.Render && !O.HasDisplay("window"))
        return "-size is for -render and -window";
    return {};
}

} // namespace

const TDisplayOptions& DisplayPartOptions() {
    static const TDisplayOptions Options{
        {{"window", nullptr, nullptr, true}},
        "  -window               an ordinary full-screen window (where the compositor has no\n"
        "                        layer-shell, as GNOME); a key or a click ends it\n",
        {},
        Check,
    };
    return Options;
}

const char* DisplayProgramName() {
    return "snowsaver-wayland";
}

// Without -window this asks for overlays on the outputs. A null result is handed on as it is, with
// the reason in Failure.
std::unique_ptr<IModuleDisplay> OpenModuleDisplay(const TModuleOptions& Options,
                                                  TDisplayFailure& Failure) {
    return TWaylandDisplay::Open(Options.HasDisplay("window"), Options.Width, Options.Height,
                                 Failure);
}

} // namespace nivora
