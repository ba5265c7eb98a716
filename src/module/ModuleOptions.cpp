#include "module/ModuleOptions.h"

#include <charconv>
#include <limits>

namespace nivora {

namespace {

constexpr int32_t MaxCount = 99999;
constexpr int32_t MaxSide = 16384;

// Plain decimal digits only: "-count 1e3" or "-count +5" is a typing error, not a number.
std::optional<int64_t> Decimal(const std::string& Text, int64_t Low, int64_t High) {
    int64_t Value = 0;
    const char* End = Text.data() + Text.size();
    if (Text.empty() || Text[0] == '+' || Text[0] == '-')
        return std::nullopt;
    const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
    if (Ec != std::errc{} || Ptr != End || Value < Low || Value > High)
        return std::nullopt;
    return Value;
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
    const auto W = Decimal(Text.substr(0, X), 1, MaxSide);
    const auto H = Decimal(Text.substr(X + 1), 1, MaxSide);
    if (!W || !H)
        return false;
    Width = static_cast<int32_t>(*W);
    Height = static_cast<int32_t>(*H);
    return true;
}

TParsedOptions Refuse(std::string Why) {
    return TParsedOptions{std::nullopt, std::move(Why)};
}

} // namespace

TParsedOptions ParseModuleOptions(const std::vector<std::string>& Arguments) {
    TModuleOptions O;
    bool TargetGiven = false, RenderGiven = false, OutGiven = false, SizeGiven = false;
    const auto SetTarget = [&](TModuleTarget T) {
        if (TargetGiven && O.Target != T)
            return false;
        O.Target = T;
        TargetGiven = true;
        return true;
    };
    for (std::size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& Arg = Arguments[I];
        if (Arg.size() < 2 || Arg[0] != '-')
            return Refuse("unexpected argument '" + Arg + "'");
        const std::string Name = Arg.substr(Arg.compare(0, 2, "--") == 0 ? 2 : 1);
        const auto Value = [&]() -> const std::string* {
            return I + 1 < Arguments.size() ? &Arguments[++I] : nullptr;
        };
        if (Name == "root") {
            if (!SetTarget(mtRoot))
                return Refuse("-root conflicts with another place to draw");
        } else if (Name == "window") {
            if (!SetTarget(mtWindow))
                return Refuse("-window conflicts with another place to draw");
        } else if (Name == "window-id") {
            const std::string* V = Value();
            const auto Id = V ? WindowId(*V) : std::nullopt;
            if (!Id)
                return Refuse("-window-id needs a window id");
            if (!SetTarget(mtWindowId))
                return Refuse("-window-id conflicts with another place to draw");
            O.WindowId = *Id;
        } else if (Name == "count") {
            const std::string* V = Value();
            const auto N = V ? Decimal(*V, 0, MaxCount) : std::nullopt;
            if (!N)
                return Refuse("-count needs a number from 0 to 99999");
            O.Count = static_cast<int32_t>(*N);
        } else if (Name == "scene") {
            const std::string* V = Value();
            if (V == nullptr || V->empty())
                return Refuse("-scene needs a bitmap file");
            O.Scene = *V;
        } else if (Name == "fps") {
            O.ShowFps = true;
        } else if (Name == "render") {
            const std::string* V = Value();
            const auto N = V ? Decimal(*V, 0, std::numeric_limits<int32_t>::max()) : std::nullopt;
            if (!N)
                return Refuse("-render needs a frame number");
            if (!SetTarget(mtRender))
                return Refuse("-render conflicts with a window to draw in");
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
        } else if (Name == "help" || Name == "h") {
            O.Help = true;
        } else {
            return Refuse("unknown option '" + Arg + "'");
        }
    }
    if (RenderGiven != OutGiven)
        return Refuse("-render and -out go together");
    if (SizeGiven && O.Target != mtRender && O.Target != mtWindow)
        return Refuse("-size is for -render and -window");
    return TParsedOptions{O, {}};
}

std::string ModuleUsage(const std::string& Program) {
    return "usage: " + Program +
           " [-window | -root | -window-id ID] [-count 0..99999] [-scene FILE.bmp] [-fps]\n"
           "       " +
           Program +
           " -render N -out FILE.png [-size WxH] [-count N] [-scene FILE.bmp]\n"
           "Every option also takes two dashes (--root).\n";
}

} // namespace nivora
