#pragma once

#include "scene/SaverConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

// Where the module draws.
enum TModuleTarget : uint8_t {
    mtWindow,   // a window of its own, ended by a key, a click or closing it
    mtRoot,     // the daemon's window (XSCREENSAVER_WINDOW) or else the root window
    mtWindowId, // a window someone else made
    mtRender    // no display: frame N written as a picture file
};

// The command line as the daemon, xscreensaver-settings and users give it. Every option takes
// one or two dashes. -window-id wins over -root and -window, as the settings' preview needs.
struct TModuleOptions {
    TModuleTarget Target = mtWindow;
    uint64_t WindowId = 0;
    // The X display to open; empty takes $DISPLAY.
    std::string Display;
    // The settings' rows that have an option: -count, -scene.
    TSaverConfig Config;
    bool ShowFps = false;
    // Device pixels a logical pixel of the snow takes; 0 takes the display's.
    int32_t Scale = 0;
    int32_t RenderFrame = 0;
    std::string Out;
    int32_t Width = 1366;
    int32_t Height = 768;
    // -geometry's position for a window of our own: Left and Top from the screen's right and
    // bottom edges when negative offsets were given.
    bool Placed = false;
    int32_t Left = 0, Top = 0;
    bool FromRight = false, FromBottom = false;
    bool Help = false;
    bool Version = false;
};

struct TParsedOptions {
    std::optional<TModuleOptions> Options;
    // Why the line was refused, when it was.
    std::string Error;
};

// Arguments without the program's name.
TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments);
// The usage message with every option, for the program's name.
std::string ModuleUsage(const std::string& Program);
// The program's name and version, one line.
std::string ModuleVersion();

} // namespace nivora
