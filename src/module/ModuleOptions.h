#pragma once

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

// The command line as the daemon and users give it. Every option takes one or two dashes.
struct TModuleOptions {
    TModuleTarget Target = mtWindow;
    uint64_t WindowId = 0;
    int32_t Count = 700;
    std::string Scene;
    bool ShowFps = false;
    int32_t RenderFrame = 0;
    std::string Out;
    int32_t Width = 1366;
    int32_t Height = 768;
    bool Help = false;
};

struct TParsedOptions {
    std::optional<TModuleOptions> Options;
    // Why the line was refused, when it was.
    std::string Error;
};

// Arguments without the program's name.
TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments);
// The short usage message, for the program's name.
std::string ModuleUsage(const std::string& Program);

} // namespace nivora
