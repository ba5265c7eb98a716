// What the system reads from the .scr itself: its name for the display settings' list, its
// icon and its version.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Loads the .scr afresh for each test and frees it afterwards. The string and icon tests read
// through this handle, while the version test goes by the file's path.
class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mapped as data, the file's entry point does not run and its imports are not resolved,
        // yet LoadString and LoadImage can still find its resources.
        Program = LoadLibraryExA(NIVORA_SCR_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(Program, nullptr) << NIVORA_SCR_PATH;
    }
    void TearDown() override { FreeLibrary(Program); }

    HMODULE Program = nullptr;
};

TEST_F(ProgramResourcesTest, StringOneIsTheNameTheDisplaySettingsList) {
    char Name[128] = {};
    ASSERT_GT(LoadStringA(Program, 1, Name, sizeof Name), 0);
    EXPECT_STREQ(Name, "Nivora Screensaver");
}

TEST_F(ProgramResourcesTest, IconComesInTheSizesTheShellAsksFor) {
    for (const int Size : {16, 32, 48}) {
        // Loaded without LR_SHARED, so the icon belongs to the test and has to be destroyed below.
        auto* Icon =
            static_cast<HICON>(LoadImageA(Program, MAKEINTRESOURCEA(1), IMAGE_ICON, Size, Size, 0));
        ASSERT_NE(Icon, nullptr) << Size;
        ICONINFO Info{};
        // GetIconInfo hands out copies of the colour and mask bitmaps. They are the caller's to
        // delete, apart from the icon itself.
        ASSERT_TRUE(GetIconInfo(Icon, &Info));
        BITMAP Colour{};
        GetObjectA(Info.hbmColor, sizeof Colour, &Colour);
        EXPECT_EQ(Colour.bmWidth, Size);
        EXPECT_EQ(Colour.bmHeight, Size);
        DeleteObject(Info.hbmColor);
        DeleteObject(Info.hbmMask);
        DestroyIcon(Icon);
    }
}

TEST_F(ProgramResourcesTest, VersionIsTwoPointZeroOfTheProduct) {
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeA(NIVORA_SCR_PATH, &Ignored);
    ASSERT_GT(Size, 0u);
    std::vector<char> Block(Size);
    ASSERT_TRUE(GetFileVersionInfoA(NIVORA_SCR_PATH, 0, Size, Block.data()));
    VS_FIXEDFILEINFO* Fixed = nullptr;
    UINT Length = 0;
    ASSERT_TRUE(VerQueryValueA(Block.data(), "\\", reinterpret_cast<void**>(&Fixed), &Length));
    // The major version is in the high word and the minor in the low one, so 0x00020000 is 2.0.
    EXPECT_EQ(Fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(Fixed->dwProductVersionMS, 0x00020000u);
    for (const auto& [Key, Value] :
         {std::pair{"ProductName", "Nivora Screensaver"}, std::pair{"ProductVersion", "2.0"},
          std::pair{"OriginalFilename", "snowsaver.scr"}}) {
        char* Text = nullptr;
        // 0409 is US English and 04B0 is code page 1200, Unicode. The strings are found only under
        // the language and code page they were compiled for.
        const std::string Path = std::string("\\StringFileInfo\\040904B0\\") + Key;
        ASSERT_TRUE(
            VerQueryValueA(Block.data(), Path.c_str(), reinterpret_cast<void**>(&Text), &Length))
            << Key;
        EXPECT_STREQ(Text, Value) << Key;
    }
}

} // namespace
