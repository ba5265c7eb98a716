#include "module/ModuleOptions.h"

#include "module/ModuleDisplay.h"

#include "scene/DisplayScale.h"

#include <algorithm>
#include <limits>

namespace nivora {

namespace {

constexpr int32_t MaxSide = 16384;

// The settings' row whose option Name is, if any.
const TSettingRow* SettingOption(const std::string& Name) {
    for (const TSettingRow* Row : SettingsSchema)
        if (Row->Option != nullptr && Name == Row->Option)
            return Row;
    return nullptr;
}

} // namespace

bool ParseSize(const std::string& Text, int32_t& Width, int32_t& Height) {
    const auto X = Text.find('x');
    if (X == std::string::npos)
        return false;
    const auto W = ParseDecimal(Text.substr(0, X), 1, MaxSide);
    const auto H = ParseDecimal(Text.substr(X + 1), 1, MaxSide);
    if (!W || !H)
        return false;
    Width = static_cast<int32_t>(*W);
    Height = static_cast<int32_t>(*H);
    return true;
}

namespace {

TParsedOptions Refuse(std::string Why) {
    return TParsedOptions{std::nullopt, std::move(Why)};
}

} // namespace

std::optional<std::string> TModuleOptions::DisplayValue(const std::string& Name) const {
    std::optional<std::string> Value;
    for (const auto& [Given, V] : Display)
        if (Given == Name)
            Value = V;
    return Value;
}

TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments,
                                  const TDisplayOptions& Part) {
    TModuleOptions O;
    bool OutGiven = false, PlaceGiven = false;
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& Arg = Arguments[I];
        if (Arg.size() < 2 || Arg[0] != '-')
            return Refuse("unexpected argument '" + Arg + "'");
        const std::string Name = Arg.substr(Arg.compare(0, 2, "--") == 0 ? 2 : 1);
        const auto Value = [&]() -> const std::string* {
            return I + 1 < Arguments.size() ? &Arguments[++I] : nullptr;
        };
        const auto Own = std::find_if(Part.Options.begin(), Part.Options.end(),
                                      [&](const TDisplayOption& D) { return Name == D.Name; });
        if (const TSettingRow* Row = SettingOption(Name)) {
            const std::string* V = Value();
            if (V == nullptr || !O.Config.Take(*Row, *V, true))
                return Refuse("-" + Name + " needs " + Row->OptionNeeds());
        } else if (Own != Part.Options.end()) {
            std::string Given;
            if (Own->Needs != nullptr) {
                const std::string* V = Value();
                if (V == nullptr || V->empty() || (Own->Valid != nullptr && !Own->Valid(*V)))
                    return Refuse("-" + Name + " needs " + Own->Needs);
                Given = *V;
            }
            PlaceGiven = PlaceGiven || Own->Place;
            O.Display.emplace_back(Name, Given);
        } else if (Name == "scale") {
            const std::string* V = Value();
            const auto N = V ? ParseDecimal(*V, 1, TDisplayScale::MaxScale) : std::nullopt;
            if (!N)
                return Refuse("-scale needs a number from 1 to " +
                              std::to_string(TDisplayScale::MaxScale));
            O.Scale = static_cast<int32_t>(*N);
        } else if (Name == "fps") {
            O.ShowFps = true;
        } else if (Name == "render") {
            const std::string* V = Value();
            const auto N =
                V ? ParseDecimal(*V, 0, std::numeric_limits<int32_t>::max()) : std::nullopt;
            if (!N)
                return Refuse("-render needs a frame number");
            O.RenderFrame = static_cast<int32_t>(*N);
            O.Render = true;
        } else if (Name == "out") {
            const std::string* V = Value();
            if (V == nullptr || V->empty())
                return Refuse("-out needs a file name");
            O.Out = *V;
            OutGiven = true;
        } else if (Name == "size") {
            const std::string* V = Value();
            if (V == nullptr || !ParseSize(*V, O.Width, O.Height))
                return Refuse("-size needs WIDTHxHEIGHT, each from 1 to 16384");
            O.SizeGiven = true;
        } else if (Name == "help" || Name == "h") {
            O.Help = true;
        } else if (Name == "version") {
            O.Version = true;
        } else {
            return Refuse("unknown option '" + Arg + "'");
        }
    }
    if (O.Render && PlaceGiven)
        return Refuse("-render conflicts with a window to draw in");
    if (O.Render != OutGiven)
        return Refuse("-render and -out go together");
    if (Part.Check != nullptr)
        if (std::string Why = Part.Check(O); !Why.empty())
            return Refuse(std::move(Why));
    return TParsedOptions{O, {}};
}

namespace {

// One line for each setting's option, in the list's columns.
std::string SettingsUsage() {
    std::string Lines;
    for (const TSettingRow* Row : SettingsSchema) {
        if (Row->Option == nullptr)
            continue;
        std::string Line = std::string("  -") + Row->Option + " " + Row->Meta;
        Line.resize(std::max<std::size_t>(Line.size() + 1, 24), ' ');
        Line += Row->Help;
        if (Row->Kind == TSettingRow::skNumber)
            Line += ", " + std::to_string(Row->Low) + " to " + std::to_string(Row->High) +
                    " (default " + Row->Default + ")";
        else if (Row->Kind == TSettingRow::skChoice)
            Line += ": " + Row->OptionNeeds() + " (default " + Row->Default + ")";
        Lines += Line + "\n";
    }
    return Lines;
}

} // namespace

std::string ModuleUsage(const std::string& Program, const TDisplayOptions& Part) {
    return "usage: " + Program + " [options]\n" +
           "Every option takes one dash or two (-fps, --fps).\n" + Part.PlaceUsage +
           SettingsUsage() +
           "  -fps                  the steps per second in the top-left corner\n"
           "  -scale N              screen pixels a pixel of the snow takes, 1 to " +
           std::to_string(TDisplayScale::MaxScale) +
           "\n                        (default: the display's, or 2 on a screen over 2560 pixels\n"
           "                        a side, or its DPI / 96)\n" +
           Part.Usage +
           "  -size WxH             size of its own window, or of -render's picture\n"
           "  -render N -out FILE.png\n"
           "                        no display: frame N as a PNG picture\n"
           "  -help                 this list\n"
           "  -version              the version\n";
}

TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments) {
    return ParseModuleOptions(Arguments, DisplayPartOptions());
}

std::string ModuleUsage(const std::string& Program) {
    return ModuleUsage(Program, DisplayPartOptions());
}

std::string ModuleVersion(const std::string& Name) {
    return Name + " 2.0 (Nivora Screensaver)\n";
}

} // namespace nivora
