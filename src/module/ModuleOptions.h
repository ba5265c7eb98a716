#pragma once

#include "scene/SettingsSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nivora {

// The command line as the daemon, the settings and users give it: the portable options here,
// a display part's own ones (where to draw, which display) as given, for the part to read.
// Every option takes one or two dashes.
struct TModuleOptions {
    // The settings' rows that have an option: -count, -scene, -style.
    TSaverConfig Config;
    bool ShowFps = false;
    // Device pixels a logical pixel of the snow takes; 0 takes the display's.
    int32_t Scale = 0;
    // No display: frame RenderFrame written to Out as a picture.
    bool Render = false;
    int32_t RenderFrame = 0;
    std::string Out;
    int32_t Width = 1366;
    int32_t Height = 768;
    bool SizeGiven = false;
    // The display part's options in the order given: the name without dashes, and the value
    // (empty for a flag).
    std::vector<std::pair<std::string, std::string>> Display;
    bool Help = false;
    bool Version = false;

    // The last value given to the part's option Name, if any.
    std::optional<std::string> DisplayValue(const std::string& Name) const;
    bool HasDisplay(const std::string& Name) const { return DisplayValue(Name).has_value(); }
};

// One option a display part adds.
struct TDisplayOption {
    const char* Name;
    // What its value must be, for the refusal ("a window id"); nullptr: a flag.
    const char* Needs = nullptr;
    // Whether a value will do; nullptr takes any that is not empty.
    bool (*Valid)(const std::string& Value) = nullptr;
    // It says where to draw, which a rendered picture does not go with.
    bool Place = false;
};

// What a display part adds to the line.
struct TDisplayOptions {
    std::vector<TDisplayOption> Options;
    // Usage lines for its places (first in the list) and for the rest (after -scale).
    std::string PlaceUsage;
    std::string Usage;
    // Rules between its options and the others once all are read: the refusal, or empty.
    std::string (*Check)(const TModuleOptions& Options) = nullptr;
};

struct TParsedOptions {
    std::optional<TModuleOptions> Options;
    // Why the line was refused, when it was.
    std::string Error;
};

// Arguments without the program's name, with Part's options beside the portable ones.
TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments,
                                  const TDisplayOptions& Part);
// The usage message with every option, for the program's name.
std::string ModuleUsage(const std::string& Program, const TDisplayOptions& Part);
// The same with the options of the display part the program is linked with.
TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments);
std::string ModuleUsage(const std::string& Program);
// The program's name and version, one line.
std::string ModuleVersion(const std::string& Name);
// WIDTHxHEIGHT, each from 1 to 16384.
bool ParseSize(const std::string& Text, int32_t& Width, int32_t& Height);

} // namespace nivora
