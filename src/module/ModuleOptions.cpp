#include "module/ModuleOptions.h"

#include "scene/DisplayScale.h"

#include <charconv>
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

// A window id as tools print it: decimal or 0x-hexadecimal.
std::optional<uint64_t> WindowId(const std::string& Text) {
    const bool Hex = Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
    const char* Begin = Text.data() + (Hex ? 2 : 0);
    const char* End = Text.data() + Text.size();
    uint64_t Value = 0;
    if (Begin == End || *Begin == '+' || *Begin == '-')
        return std::nullopt;
    const auto [Ptr, Ec] = std::from_chars(Begin, End, Value, Hex ? 16 : 10);
    if (Ec != std::errc{} || Ptr != End || Value == 0 || Value > 0xFFFFFFFFu)
        return std::nullopt;
    return Value;
}

bool Size(const std::string& Text, int32_t& Width, int32_t& Height) {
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

// X's geometry: [=][WxH][{+-}X{+-}Y]. The offsets' signs say which edge they count from.
bool Geometry(std::string Text, TModuleOptions& O) {
    if (!Text.empty() && Text[0] == '=')
        Text.erase(0, 1);
    const auto Sign = Text.find_first_of("+-");
    const std::string SizePart = Text.substr(0, Sign);
    int32_t W = O.Width, H = O.Height;
    if (!SizePart.empty() && !Size(SizePart, W, H))
        return false;
    if (Sign == std::string::npos) {
        if (SizePart.empty())
            return false;
        O.Width = W;
        O.Height = H;
        return true;
    }
    const auto Second = Text.find_first_of("+-", Sign + 1);
    if (Second == std::string::npos)
        return false;
    const auto X = ParseDecimal(Text.substr(Sign + 1, Second - Sign - 1), 0, MaxSide);
    const auto Y = ParseDecimal(Text.substr(Second + 1), 0, MaxSide);
    if (!X || !Y)
        return false;
    O.Width = W;
    O.Height = H;
    O.Placed = true;
    O.Left = static_cast<int32_t>(*X);
    O.Top = static_cast<int32_t>(*Y);
    O.FromRight = Text[Sign] == '-';
    O.FromBottom = Text[Second] == '-';
    return true;
}

// The names xscreensaver's hacks take for -visual, or a visual's number.
bool VisualName(std::string Text) {
    for (char& C : Text)
        C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
    for (const char* Name :
         {"default", "best", "mono", "color", "colour", "gray", "grey", "truecolor", "directcolor",
          "pseudocolor", "staticcolor", "grayscale", "greyscale", "staticgray", "staticgrey"})
        if (Text == Name)
            return true;
    return WindowId(Text).has_value();
}

TParsedOptions Refuse(std::string Why) {
    return TParsedOptions{std::nullopt, std::move(Why)};
}

} // namespace

TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments) {
    TModuleOptions O;
    bool Root = false, OwnWindow = false, IdGiven = false;
    bool RenderGiven = false, OutGiven = false, SizeGiven = false;
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& Arg = Arguments[I];
        if (Arg.size() < 2 || Arg[0] != '-')
            return Refuse("unexpected argument '" + Arg + "'");
        const std::string Name = Arg.substr(Arg.compare(0, 2, "--") == 0 ? 2 : 1);
        const auto Value = [&]() -> const std::string* {
            return I + 1 < Arguments.size() ? &Arguments[++I] : nullptr;
        };
        if (const TSettingRow* Row = SettingOption(Name)) {
            const std::string* V = Value();
            if (V == nullptr || !O.Config.Take(*Row, *V, true))
                return Refuse("-" + Name + " needs " + Row->OptionNeeds());
        } else if (Name == "root") {
            Root = true;
        } else if (Name == "window") {
            OwnWindow = true;
        } else if (Name == "window-id") {
            const std::string* V = Value();
            const auto Id = V ? WindowId(*V) : std::nullopt;
            if (!Id)
                return Refuse("-window-id needs a window id");
            IdGiven = true;
            O.WindowId = *Id;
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
            RenderGiven = true;
        } else if (Name == "out") {
            const std::string* V = Value();
            if (V == nullptr || V->empty())
                return Refuse("-out needs a file name");
            O.Out = *V;
            OutGiven = true;
        } else if (Name == "size") {
            const std::string* V = Value();
            if (V == nullptr || !Size(*V, O.Width, O.Height))
                return Refuse("-size needs WIDTHxHEIGHT, each from 1 to 16384");
            SizeGiven = true;
        } else if (Name == "display") {
            const std::string* V = Value();
            if (V == nullptr || V->empty())
                return Refuse("-display needs a display name");
            O.Display = *V;
        } else if (Name == "geometry") {
            const std::string* V = Value();
            if (V == nullptr || !Geometry(*V, O))
                return Refuse("-geometry needs WIDTHxHEIGHT, +X+Y or both, each from 0 to 16384");
        } else if (Name == "delay") {
            // Accepted and ignored: the snow steps every 5 ms and a picture goes out at most
            // once a display refresh, so a frame delay would only make it slower.
            const std::string* V = Value();
            if (V == nullptr || !ParseDecimal(*V, 0, std::numeric_limits<int32_t>::max()))
                return Refuse("-delay needs a number of microseconds");
        } else if (Name == "visual") {
            // Accepted and ignored: the frames are drawn in the window's own visual, which
            // must be TrueColor.
            const std::string* V = Value();
            if (V == nullptr || !VisualName(*V))
                return Refuse("-visual needs a visual class name or number");
        } else if (Name == "install" || Name == "noinstall") {
            // Accepted and ignored: a TrueColor visual needs no colormap of its own.
        } else if (Name == "help" || Name == "h") {
            O.Help = true;
        } else if (Name == "version") {
            O.Version = true;
        } else {
            return Refuse("unknown option '" + Arg + "'");
        }
    }
    if (RenderGiven && (Root || OwnWindow || IdGiven))
        return Refuse("-render conflicts with a window to draw in");
    if (!IdGiven && Root && OwnWindow)
        return Refuse("-root conflicts with -window");
    O.Target = RenderGiven ? mtRender : IdGiven ? mtWindowId : Root ? mtRoot : mtWindow;
    if (RenderGiven != OutGiven)
        return Refuse("-render and -out go together");
    if (SizeGiven && O.Target != mtRender && O.Target != mtWindow)
        return Refuse("-size is for -render and -window");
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
        Lines += Line + "\n";
    }
    return Lines;
}

} // namespace

std::string ModuleUsage(const std::string& Program) {
    return "usage: " + Program + " [options]\n" +
           "Every option takes one dash or two (-root, --root).\n"
           "  -window               a window of its own (the default); a key or a click ends it\n"
           "  -root                 the daemon's window (XSCREENSAVER_WINDOW), else the root\n"
           "  -window-id ID         a window someone else made (decimal or 0x hex); wins over\n"
           "                        -root and -window\n" +
           SettingsUsage() +
           "  -fps                  the steps per second in the top-left corner\n"
           "  -scale N              screen pixels a pixel of the snow takes, 1 to " +
           std::to_string(TDisplayScale::MaxScale) +
           " (default: 2 on a screen over 2560 pixels a side, or its DPI / 96)\n" +
           "  -display NAME         the X display (default $DISPLAY)\n"
           "  -geometry WxH[+X+Y]   size and place of its own window\n"
           "  -size WxH             size of its own window, or of -render's picture\n"
           "  -delay USECS          accepted and ignored: the snow keeps its own pace\n"
           "  -visual NAME          accepted and ignored: the window's visual is used\n"
           "  -install, -noinstall  accepted and ignored: no colormap is needed\n"
           "  -render N -out FILE.png\n"
           "                        no display: frame N as a PNG picture\n"
           "  -help                 this list\n"
           "  -version              the version\n";
}

std::string ModuleVersion() {
    return "snowsaver 2.0 (Nivora Screensaver)\n";
}

} // namespace nivora
