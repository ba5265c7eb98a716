// The command line as the daemon, the XML description and users write it: the portable
// options and the X11 part's.
#include "module/ModuleOptions.h"

#include "module/ModuleMain.h"
#include "module/x11/X11Options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace nivora {
namespace {

std::vector<std::string> Split(const std::string& Line) {
    std::istringstream In(Line);
    std::vector<std::string> Words;
    for (std::string W; In >> W;)
        Words.push_back(W);
    return Words;
}

TParsedOptions Parse(const std::vector<std::string>& Words) {
    return ParseModuleOptions(Words);
}

// Where a line says to draw.
enum TTarget : uint8_t { mtWindow, mtRoot, mtWindowId, mtRender };

TTarget TargetOf(const TModuleOptions& O) {
    if (O.Render)
        return mtRender;
    switch (X11PlaceOf(O).Kind) {
    case TX11Place::Root:
        return mtRoot;
    case TX11Place::Given:
        return mtWindowId;
    default:
        return mtWindow;
    }
}

struct TGoodCase {
    const char* Line;
    TTarget Target;
    uint64_t WindowId;
    int32_t Count;
    const char* Scene;
    bool Fps;
    int32_t Frame;
    const char* Out;
    int32_t Width, Height;
};

TEST(ModuleOptionsTest, GoodLines) {
    const TGoodCase Cases[] = {
        {"", mtWindow, 0, 700, "", false, 0, "", 1366, 768},
        {"-root", mtRoot, 0, 700, "", false, 0, "", 1366, 768},
        {"--root", mtRoot, 0, 700, "", false, 0, "", 1366, 768},
        {"-root -root", mtRoot, 0, 700, "", false, 0, "", 1366, 768},
        {"-window", mtWindow, 0, 700, "", false, 0, "", 1366, 768},
        {"--window --size 640x480", mtWindow, 0, 700, "", false, 0, "", 640, 480},
        {"-window-id 0x1a00003", mtWindowId, 0x1a00003, 700, "", false, 0, "", 1366, 768},
        {"--window-id 4194307", mtWindowId, 4194307, 700, "", false, 0, "", 1366, 768},
        // The settings' preview adds -window-id to the programs line: the window wins.
        {"--root --window-id 0x1a00003", mtWindowId, 0x1a00003, 700, "", false, 0, "", 1366, 768},
        {"-window-id 5 -root", mtWindowId, 5, 700, "", false, 0, "", 1366, 768},
        {"-window -window-id 6", mtWindowId, 6, 700, "", false, 0, "", 1366, 768},
        {"-root -window -window-id 7", mtWindowId, 7, 700, "", false, 0, "", 1366, 768},
        {"-count 0", mtWindow, 0, 0, "", false, 0, "", 1366, 768},
        {"--root --count 99999", mtRoot, 0, 99999, "", false, 0, "", 1366, 768},
        {"-count 007", mtWindow, 0, 7, "", false, 0, "", 1366, 768},
        {"-scene /tmp/a.bmp -fps", mtWindow, 0, 700, "/tmp/a.bmp", true, 0, "", 1366, 768},
        {"--fps --scene x.bmp --root", mtRoot, 0, 700, "x.bmp", true, 0, "", 1366, 768},
        {"-render 10 -out f.png", mtRender, 0, 700, "", false, 10, "f.png", 1366, 768},
        {"--out f.png --size 1x1 --render 0", mtRender, 0, 700, "", false, 0, "f.png", 1, 1},
        {"-render 3 -out f.png -size 16384x16384 -count 5", mtRender, 0, 5, "", false, 3, "f.png",
         16384, 16384},
    };
    for (const TGoodCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        const TParsedOptions P = Parse(Split(C.Line));
        ASSERT_TRUE(P.Options.has_value()) << P.Error;
        const TModuleOptions& O = *P.Options;
        EXPECT_EQ(TargetOf(O), C.Target);
        EXPECT_EQ(X11PlaceOf(O).WindowId, C.WindowId);
        EXPECT_EQ(O.Config.SnowCount, C.Count);
        EXPECT_EQ(O.Config.SceneImage, C.Scene);
        EXPECT_EQ(O.ShowFps, C.Fps);
        EXPECT_EQ(O.RenderFrame, C.Frame);
        EXPECT_EQ(O.Out, C.Out);
        const TX11Place Place = X11PlaceOf(O);
        EXPECT_EQ(O.Render ? O.Width : Place.Width, C.Width);
        EXPECT_EQ(O.Render ? O.Height : Place.Height, C.Height);
    }
}

TEST(ModuleOptionsTest, BadLinesAreRefusedWithAReason) {
    const char* Cases[] = {
        "root",                           // no dash
        "-",                              // nothing after it
        "---root",                        // three dashes
        "-roo",                           // unknown
        "-geometry",                      // no value
        "-geometry 0x10",                 // zero width
        "-geometry 10x10+5",              // one offset
        "-geometry +5",                   // one offset
        "-geometry =",                    // nothing
        "-geometry 10y10",                // no size
        "-display",                       // no value
        "-delay",                         // no value
        "-delay -5",                      // negative
        "-delay soon",                    // not a number
        "-visual",                        // no value
        "-visual sparkly",                // no such class
        "-window-id 5 -render 1 -out f",  // a window and a picture
        "-count",                         // no value
        "-count -1",                      // below the range
        "-count 100000",                  // above it
        "-count 12a",                     // not a number
        "-count +5",                      // a sign
        "-count 99999999999999999999",    // overflow
        "-window-id",                     // no value
        "-window-id 0",                   // no window
        "-window-id zz",                  // not a number
        "-window-id 0x",                  // no digits
        "-window-id 0x100000000",         // more than a window id holds
        "-root -window",                  // two places
        "-root -render 1 -out f.png",     // a window and a picture
        "-render 10",                     // no file
        "-out f.png",                     // no frame
        "-render -1 -out f.png",          // negative frame
        "-render 1 -out",                 // empty
        "-scene",                         // no file
        "-size 100",                      // no height
        "-size 0x10 -render 1 -out a",    // zero width
        "-size 16385x1 -render 1 -out a", // too wide
        "-size 10x10 -root",              // a size for a window not ours
        "-fps extra",                     // a stray word
    };
    for (const char* Line : Cases) {
        SCOPED_TRACE(Line);
        const TParsedOptions P = Parse(Split(Line));
        EXPECT_FALSE(P.Options.has_value());
        EXPECT_FALSE(P.Error.empty());
    }
    // An empty word is no option either.
    EXPECT_FALSE(Parse({""}).Options.has_value());
}

// What every xscreensaver hack takes: -display and -geometry mean what they say; -delay,
// -visual and -install are taken and have no effect.
struct TCommonCase {
    const char* Line;
    const char* Display;
    int32_t Width, Height;
    bool Placed;
    int32_t Left, Top;
    bool FromRight, FromBottom;
};

TEST(ModuleOptionsTest, CommonOptionsOfEveryHackAreAccepted) {
    const TCommonCase Cases[] = {
        {"-display :3", ":3", 1366, 768, false, 0, 0, false, false},
        {"--display host:0.1 --root", "host:0.1", 1366, 768, false, 0, 0, false, false},
        {"-geometry 640x480", "", 640, 480, false, 0, 0, false, false},
        {"-geometry =640x480+10+20", "", 640, 480, true, 10, 20, false, false},
        {"-geometry 800x600-0-5", "", 800, 600, true, 0, 5, true, true},
        {"-geometry +7-8", "", 1366, 768, true, 7, 8, false, true},
        {"-root -geometry 10x10", "", 10, 10, false, 0, 0, false, false},
        {"-delay 20000", "", 1366, 768, false, 0, 0, false, false},
        {"--delay 0 --root", "", 1366, 768, false, 0, 0, false, false},
        {"-visual default -install", "", 1366, 768, false, 0, 0, false, false},
        {"-visual TrueColor -noinstall", "", 1366, 768, false, 0, 0, false, false},
        {"--visual 0x21", "", 1366, 768, false, 0, 0, false, false},
    };
    for (const TCommonCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        const TParsedOptions P = Parse(Split(C.Line));
        ASSERT_TRUE(P.Options.has_value()) << P.Error;
        const TModuleOptions& O = *P.Options;
        const TX11Place Place = X11PlaceOf(O);
        EXPECT_EQ(Place.Display, C.Display);
        EXPECT_EQ(Place.Width, C.Width);
        EXPECT_EQ(Place.Height, C.Height);
        EXPECT_EQ(Place.Placed, C.Placed);
        EXPECT_EQ(Place.Left, C.Left);
        EXPECT_EQ(Place.Top, C.Top);
        EXPECT_EQ(Place.FromRight, C.FromRight);
        EXPECT_EQ(Place.FromBottom, C.FromBottom);
    }
    EXPECT_TRUE(Parse({"--help"}).Options->Help);
    EXPECT_TRUE(Parse({"-h"}).Options->Help);
    EXPECT_TRUE(Parse({"--version"}).Options->Version);
}

TEST(ModuleOptionsTest, ScaleIsAWholeNumberOrTheDisplays) {
    EXPECT_EQ(Parse({}).Options->Scale, 0);
    const struct {
        const char* Value;
        int32_t Scale; // 0: refused
    } Cases[] = {{"1", 1}, {"2", 2}, {"8", 8}, {"0", 0}, {"9", 0}, {"1.5", 0}, {"", 0}};
    for (const auto& C : Cases) {
        const TParsedOptions Parsed = Parse({"--scale", C.Value});
        EXPECT_EQ(Parsed.Options ? Parsed.Options->Scale : 0, C.Scale) << C.Value;
        if (!Parsed.Options) {
            EXPECT_EQ(Parsed.Error, "-scale needs a number from 1 to 8");
        }
    }
}

TEST(ModuleOptionsTest, UsageNamesEveryOption) {
    const std::string Usage = ModuleUsage("snowsaver");
    for (const char* Option : {"-window", "-root", "-window-id", "-count", "-scene", "-fps",
                               "-render", "-out", "-size", "-display", "-geometry", "-delay",
                               "-visual", "-install", "-noinstall", "-help", "-version", "-scale"})
        EXPECT_NE(Usage.find(Option), std::string::npos) << Option;
}

// The program as a shell runs it: a bad value prints why and the usage to stderr and ends
// with 1; -help and -version answer on stdout; none of them touches a display.
TEST(ModuleOptionsTest, ProgramAnswersWithoutADisplay) {
    struct TCase {
        const char* Line;
        int Code;
        const char* OutHas;
        const char* ErrHas;
    };
    const TCase Cases[] = {
        {"-count 100000", 1, nullptr, "-count needs a number from 0 to 99999"},
        {"--root --delay soon", 1, nullptr, "-delay needs"},
        {"-geometry 0x0", 1, nullptr, "-geometry needs"},
        {"-visual sparkly", 1, nullptr, "-visual needs"},
        {"--help", 0, "-window-id ID", nullptr},
        {"--version", 0, "snowsaver 2.0", nullptr},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        std::ostringstream Out, Err;
        EXPECT_EQ(RunModule("snowsaver", Split(C.Line), Out, Err), C.Code);
        if (C.ErrHas != nullptr) {
            EXPECT_NE(Err.str().find(C.ErrHas), std::string::npos) << Err.str();
            EXPECT_NE(Err.str().find("usage: snowsaver"), std::string::npos) << Err.str();
            EXPECT_EQ(Out.str(), "");
        } else {
            EXPECT_NE(Out.str().find(C.OutHas), std::string::npos) << Out.str();
            EXPECT_EQ(Err.str(), "");
        }
    }
}

} // namespace
} // namespace nivora
