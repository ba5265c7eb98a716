// The command line as the daemon, the XML description and users write it.
#include "module/ModuleOptions.h"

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

struct TGoodCase {
    const char* Line;
    TModuleTarget Target;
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
        const TParsedOptions P = ParseModuleOptions(Split(C.Line));
        ASSERT_TRUE(P.Options.has_value()) << P.Error;
        const TModuleOptions& O = *P.Options;
        EXPECT_EQ(O.Target, C.Target);
        EXPECT_EQ(O.WindowId, C.WindowId);
        EXPECT_EQ(O.Count, C.Count);
        EXPECT_EQ(O.Scene, C.Scene);
        EXPECT_EQ(O.ShowFps, C.Fps);
        EXPECT_EQ(O.RenderFrame, C.Frame);
        EXPECT_EQ(O.Out, C.Out);
        EXPECT_EQ(O.Width, C.Width);
        EXPECT_EQ(O.Height, C.Height);
    }
}

TEST(ModuleOptionsTest, BadLinesAreRefusedWithAReason) {
    const char* Cases[] = {
        "root",                           // no dash
        "-",                              // nothing after it
        "---root",                        // three dashes
        "-roo",                           // unknown
        "-geometry 10x10",                // unknown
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
        "-window-id 5 -root",             // two places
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
        const TParsedOptions P = ParseModuleOptions(Split(Line));
        EXPECT_FALSE(P.Options.has_value());
        EXPECT_FALSE(P.Error.empty());
    }
    // An empty word is no option either.
    EXPECT_FALSE(ParseModuleOptions({""}).Options.has_value());
}

TEST(ModuleOptionsTest, UsageNamesEveryOption) {
    const std::string Usage = ModuleUsage("snowsaver");
    for (const char* Option :
         {"-window", "-root", "-window-id", "-count", "-scene", "-fps", "-render", "-out", "-size"})
        EXPECT_NE(Usage.find(Option), std::string::npos) << Option;
}

} // namespace
} // namespace nivora
