/*
 * Checks the settings functions and TRegistry against the system's own registry calls, so that
 * neither side vouches for itself. What WriteSetting stores is inspected with raw calls, and what
 * raw calls store is read back through ReadSetting or TRegistry. The tests share one key of the
 * current user, Software\Nivora with its Settings section, and the fixture deletes it before and
 * after each test. The cases cover missing values, text at its limits, values of the wrong type
 * and a section that cannot be created.
 */
#include "platform/system/Registry.h"
#include "shell/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace nivora;

namespace {

// The settings as the system sees them, written and checked through its own calls; each test
// starts as a fresh account of the test prefix.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        // The result is not looked at, because the key may well be absent. The Settings section
        // has to go with its parent, or the tests that expect no section would see one left by an
        // earlier test.
        TRegistry Registry;
        Registry.DeleteKey("\\Software\\Nivora");
    }

    // Opens the key and never creates it, so asking cannot bring about the key it asks for.
    static bool KeyExists(const char* Path) {
        HKEY Key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, Path, 0, KEY_READ, &Key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(Key);
        return true;
    }

    // Stores Size bytes of Data as is, in the settings section.
    static void Store(const char* Name, DWORD Type, const void* Data, DWORD Size) {
        // Creates the section or opens the one already there. A failed ASSERT here leaves only
        // this helper, and the calling test goes on.
        HKEY Key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Nivora\\Settings", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &Key, nullptr),
                  ERROR_SUCCESS);
        // An EXPECT rather than an ASSERT, so that the key is closed even when the value cannot be
        // set.
        EXPECT_EQ(RegSetValueExA(Key, Name, 0, Type, static_cast<const BYTE*>(Data), Size),
                  ERROR_SUCCESS);
        RegCloseKey(Key);
    }
    static void StoreText(const char* Name, DWORD Type, const std::string& Text) {
        // The stored size of a string counts its terminating null: "12" is stored as 3 bytes.
        Store(Name, Type, Text.c_str(), static_cast<DWORD>(Text.size() + 1));
    }

    // Turns the outcome into text: the exception's message, or "read" when nothing was thrown. A
    // value accepted by mistake then shows up as a plain mismatch in the caller's comparison.
    static std::string ReadError(const char* Ident) {
        try {
            ReadSetting("Settings", Ident);
        } catch (const ERegistryException& E) {
            return E.Message();
        }
        return "read";
    }
};

} // namespace

TEST_F(RegistryStoreTest, FirstReadLeavesTheKeyButNoSection) {
    for (const char* Ident : {"snowCount", "scene", "sceneimg"})
        EXPECT_EQ(ReadSetting("Settings", Ident), "n/a") << Ident;
    EXPECT_TRUE(KeyExists("Software\\Nivora"));
    EXPECT_FALSE(KeyExists("Software\\Nivora\\Settings"));
}

TEST_F(RegistryStoreTest, WriteStoresAPlainString) {
    WriteSetting("Settings", "scene", "custom");
    char Data[16] = {};
    // Goes in as the buffer's capacity in bytes and comes back as the size of the data: six
    // letters of "custom" and the null make 7.
    DWORD Size = sizeof Data;
    DWORD Type = 0;
    // Any type is let through here, so that the check of Type below decides and a wrong type is
    // reported as such.
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\Nivora\\Settings", "scene",
                           RRF_RT_ANY | RRF_NOEXPAND, &Type, Data, &Size),
              ERROR_SUCCESS);
    EXPECT_EQ(Type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(Data, "custom");
    EXPECT_EQ(Size, 7u);
}

TEST_F(RegistryStoreTest, StringsAreReadAsStored) {
    // Longer than a read returns: of the 300 characters the first 255 are expected back, without
    // an error.
    const std::string Long(300, 'x');
    const char Unterminated[] = {'7', '0', '0'};
    const struct {
        const char* StoredAs;
        DWORD Type;
        std::string Stored;
        const char* Ident;
        std::string Read;
    } Cases[] = {
        {"sceneimg", REG_EXPAND_SZ, "%SystemRoot%\\snow.bmp", "sceneimg", "%SystemRoot%\\snow.bmp"},
        {"sceneimg", REG_SZ, Long, "sceneimg", Long.substr(0, 255)},
        {"snowCount", REG_SZ, "", "snowCount", ""},
        // Names are the system's, in any case.
        {"SNOWCOUNT", REG_SZ, "12", "snowCount", "12"},
    };
    // The section is not cleaned between cases, so each one writes over what is there. "SNOWCOUNT"
    // replaces the empty snowCount of the case before it, because value names ignore case.
    for (const auto& Case : Cases) {
        StoreText(Case.StoredAs, Case.Type, Case.Stored);
        EXPECT_EQ(ReadSetting("Settings", Case.Ident), Case.Read)
            << Case.StoredAs << " " << Case.Type;
    }
    // Stores exactly three bytes with no null after them. The read has to go by the stored size,
    // since looking for a terminator would run past the data.
    Store("snowCount", REG_SZ, Unterminated, sizeof Unterminated);
    EXPECT_EQ(ReadSetting("Settings", "snowCount"), "700");
}

// Text reaches the portable side as UTF-8 and is stored as the system's wide text, REG_SZ as
// before; what an older version wrote in the system code page reads the same.
TEST_F(RegistryStoreTest, TextOutsideTheCodePageSurvivesAndOlderTextReadsTheSame) {
    const std::string Path = "C:\\Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA\\winter.bmp";
    WriteSetting("Settings", "sceneimg", Path);
    EXPECT_EQ(ReadSetting("Settings", "sceneimg"), Path);
    wchar_t Stored[64] = {};
    DWORD Size = sizeof Stored;
    DWORD Type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Nivora\\Settings", L"sceneimg",
                           RRF_RT_ANY | RRF_NOEXPAND, &Type, Stored, &Size),
              ERROR_SUCCESS);
    EXPECT_EQ(Type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(Stored),
              L"C:\\Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA\\winter.bmp");

    // Written through the narrow calls in the code page, with its own letter where it has one.
    for (const std::wstring& Old :
         {std::wstring(L"C:\\Bilder\\Schnee.bmp"), std::wstring(L"C:\\Bilder\\Schn\u00E9e.bmp")}) {
        BOOL Lost = FALSE;
        char Narrow[64] = {};
        // Lost is set when a letter had to be replaced by the default character. A narrow program
        // could not have written such a path in this code page, so the case is skipped.
        WideCharToMultiByte(CP_ACP, 0, Old.c_str(), -1, Narrow, sizeof Narrow, nullptr, &Lost);
        if (Lost)
            continue;
        StoreText("sceneimg", REG_SZ, Narrow);
        wchar_t Expected[64] = {};
        // Expected is made from the narrow bytes and not from Old, because the conversion may put
        // a similar letter in place of a missing one without setting Lost.
        MultiByteToWideChar(CP_ACP, 0, Narrow, -1, Expected, 64);
        char Utf8[128] = {};
        WideCharToMultiByte(CP_UTF8, 0, Expected, -1, Utf8, sizeof Utf8, nullptr, nullptr);
        EXPECT_EQ(ReadSetting("Settings", "sceneimg"), Utf8);
    }
}

TEST_F(RegistryStoreTest, OtherTypesFailTheRead) {
    const DWORD Count = 700;
    Store("snowCount", REG_DWORD, &Count, sizeof Count);
    // Six letters and the two nulls written out make 8 bytes, a well-formed list of one string.
    // Only its type is wrong for a setting.
    Store("scene", REG_MULTI_SZ, "custom\0\0", 8);
    Store("sceneimg", REG_BINARY, "C:\\a.bmp", 9);
    for (const char* Ident : {"snowCount", "scene", "sceneimg"})
        EXPECT_EQ(ReadError(Ident), std::string("Invalid data type for '") + Ident + "'");
}

TEST_F(RegistryStoreTest, IntegersAreReadOnlyFromIntegerValues) {
    const DWORD One = 1;
    Store("Integer", REG_DWORD, &One, sizeof One);
    StoreText("Text", REG_SZ, "1");
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Software\\Nivora\\Settings"));
    EXPECT_EQ(Registry.ReadInteger("Integer"), 1);
    // Text is not converted even when it spells a number, and a missing value throws as well
    // instead of giving a default.
    EXPECT_THROW(Registry.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(Registry.ReadInteger("Missing"), ERegistryException);
}

// The system will not make a lasting key below a volatile one.
TEST_F(RegistryStoreTest, SectionThatCannotBeMadeFailsTheWrite) {
    // WriteSetting will find this key already present and volatile, so creating the ordinary
    // Settings key below it fails.
    HKEY Key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Nivora", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &Key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(Key);
    try {
        WriteSetting("Settings", "scene", "custom");
        ADD_FAILURE() << "written";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Failed to create key Settings");
    }
    EXPECT_FALSE(KeyExists("Software\\Nivora\\Settings"));
    // After the failed write, the value must not have landed in the parent key instead of the
    // section.
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly("Software\\Nivora"));
    EXPECT_FALSE(Registry.ValueExists("scene"));
}
