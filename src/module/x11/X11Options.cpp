/*
 * Declares the options of the X11 program and turns the parsed ones into a TX11Place, which says
 * which window to use and where. The validators run the same WindowId and Geometry parsers that
 * X11PlaceOf uses later, so a text that passed validation is read the same way again. Check judges
 * combinations of options, partly by the place they lead to.
 */
#include "module/x11/X11Options.h"

#include "scene/SettingsSchema.h"

#include <charconv>
#include <limits>

namespace nivora {

namespace {

// Bounds the offsets here; the size is left to ParseSize.
constexpr int32_t MaxSide = 16384;

// A window id as tools print it: decimal or 0x-hexadecimal.
std::optional<uint64_t> WindowId(const std::string& Text) {
    // A bare "0x" is not taken as hexadecimal: read as decimal it stops at the x and is refused.
    const bool Hex = Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X');
    const char* Begin = Text.data() + (Hex ? 2 : 0);
    const char* End = Text.data() + Text.size();
    uint64_t Value = 0;
    if (Begin == End || *Begin == '+' || *Begin == '-')
        return std::nullopt;
    const auto [Ptr, Ec] = std::from_chars(Begin, End, Value, Hex ? 16 : 10);
    // The whole text must be used up, so "12ab" fails. Ids are 32 bits wide, and 0 names no
    // window.
    if (Ec != std::errc{} || Ptr != End || Value == 0 || Value > 0xFFFFFFFFu)
        return std::nullopt;
    return Value;
}

// X's geometry: [=][WxH][{+-}X{+-}Y]. The offsets' signs say which edge they count from.
bool Geometry(std::string Text, TX11Place& P) {
    if (!Text.empty() && Text[0] == '=')
        Text.erase(0, 1);
    // In "800x600+10-20" the first sign ends the size and the second parts the offsets: X is 10
    // from the left, Y is 20 from the bottom.
    const auto Sign = Text.find_first_of("+-");
    const std::string SizePart = Text.substr(0, Sign);
    // Starts from the size already in P, so that "+10+20" moves the window and keeps its size.
    int32_t W = P.Width, H = P.Height;
    if (!SizePart.empty() && !ParseSize(SizePart, W, H))
        return false;
    if (Sign == std::string::npos) {
        if (SizePart.empty())
            return false;
        P.Width = W;
        P.Height = H;
        return true;
    }
    // Offsets come in pairs: "+10" alone is refused.
    const auto Second = Text.find_first_of("+-", Sign + 1);
    if (Second == std::string::npos)
        return false;
    const auto X = ParseDecimal(Text.substr(Sign + 1, Second - Sign - 1), 0, MaxSide);
    const auto Y = ParseDecimal(Text.substr(Second + 1), 0, MaxSide);
    if (!X || !Y)
        return false;
    // P is written only after every piece has parsed, so a refused text leaves it as it was.
    P.Width = W;
    P.Height = H;
    P.Placed = true;
    P.Left = static_cast<int32_t>(*X);
    P.Top = static_cast<int32_t>(*Y);
    P.FromRight = Text[Sign] == '-';
    P.FromBottom = Text[Second] == '-';
    return true;
}

bool ValidGeometry(const std::string& Text) {
    // A scratch place, thrown away: only whether the text parses counts here.
    TX11Place P;
    return Geometry(Text, P);
}

bool ValidWindowId(const std::string& Text) {
    return WindowId(Text).has_value();
}

bool ValidDelay(const std::string& Text) {
    return ParseDecimal(Text, 0, std::numeric_limits<int32_t>::max()).has_value();
}

// The names xscreensaver's hacks take for -visual, or a visual's number.
bool ValidVisual(const std::string& Value) {
    // Lowered by hand for ASCII letters only, so "TrueColor" matches whatever the locale is.
    std::string Text = Value;
    for (char& C : Text)
        C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
    for (const char* Name :
         {"default", "best", "mono", "color", "colour", "gray", "grey", "truecolor", "directcolor",
          "pseudocolor", "staticcolor", "grayscale", "greyscale", "staticgray", "staticgrey"})
        if (Text == Name)
            return true;
    // A visual's number follows the rules of a window id: decimal or 0x-hexadecimal, not 0, at
    // most 32 bits.
    return WindowId(Text).has_value();
}

std::string Check(const TModuleOptions& O) {
    // -window-id wins over the other two, so with it -root and -window together are no conflict.
    const bool IdGiven = O.HasDisplay("window-id");
    if (!IdGiven && O.HasDisplay("root") && O.HasDisplay("window"))
        return "-root conflicts with -window";
    // The kind is asked of X11PlaceOf rather than of the options, so the default window counts as
    // our own without -window.
    if (O.SizeGiven && !O.Render && X11PlaceOf(O).Kind != TX11Place::Own)
        return "-size is for -render and -window";
    return {};
}

} // namespace

const TDisplayOptions& X11DisplayOptions() {
    static const TDisplayOptions Options{
        {
            {"window", nullptr, nullptr, true},
            {"root", nullptr, nullptr, true},
            {"window-id", "a window id", ValidWindowId, true},
            {"display", "a display name"},
            {"geometry", "WIDTHxHEIGHT, +X+Y or both, each from 0 to 16384", ValidGeometry},
            // Accepted and ignored: the snow steps every 5 ms and a picture goes out at most
            // once a display refresh, so a frame delay would only make it slower.
            {"delay", "a number of microseconds", ValidDelay},
            // Accepted and ignored: the frames are drawn in the window's own visual, which
            // must be TrueColor.
            {"visual", "a visual class name or number", ValidVisual},
            // Accepted and ignored: a TrueColor visual needs no colormap of its own.
            {"install"},
            {"noinstall"},
        },
        "  -window               a window of its own (the default); a key or a click ends it\n"
        "  -root                 the daemon's window (XSCREENSAVER_WINDOW), else the root\n"
        "  -window-id ID         a window someone else made (decimal or 0x hex); wins over\n"
        "                        -root and -window\n",
        "  -display NAME         the X display (default $DISPLAY)\n"
        "  -geometry WxH[+X+Y]   size and place of its own window\n"
        "  -delay USECS          accepted and ignored: the snow keeps its own pace\n"
        "  -visual NAME          accepted and ignored: the window's visual is used\n"
        "  -install, -noinstall  accepted and ignored: no colormap is needed\n",
        Check,
    };
    return Options;
}

// -window-id is looked at before -root; with neither, Kind keeps its default. Callers may use this
// before the window is opened, as Check does: it only reads the options.
TX11Place X11PlaceOf(const TModuleOptions& O) {
    TX11Place P;
    P.Display = O.DisplayValue("display").value_or("");
    if (const auto Id = O.DisplayValue("window-id")) {
        P.Kind = TX11Place::Given;
        P.WindowId = WindowId(*Id).value_or(0);
    } else if (O.HasDisplay("root")) {
        P.Kind = TX11Place::Root;
    }
    // Set before -geometry is read, since a geometry with offsets alone keeps this size. If
    // several are given, each is applied in turn and the last size stands.
    P.Width = O.Width;
    P.Height = O.Height;
    // -geometry's size counts over -size's.
    for (const auto& [Name, Value] : O.Display)
        if (Name == "geometry")
            Geometry(Value, P);
    P.Title = "Nivora Screensaver";
    P.ResName = "snowsaver";
    P.ResClass = "Snowsaver";
    return P;
}

} // namespace nivora
