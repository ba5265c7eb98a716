/*
 * Checks the settings store from both sides: values go in through WriteSetting or a raw TRegistry
 * and come out through ReadSetting, the raw registry or the TSaverSettings record. ReadSetting
 * returns its result and also leaves it in the global SettingValue, so many tests compare both.
 * The registry key and that global outlive a single test, and the fixture therefore wipes them
 * before and after each one. Tests that need a value of another registry type write it directly,
 * since WriteSetting stores strings.
 */
#include "platform/system/Registry.h"
#include "shell/SaverSettings.h"
#include "shell/SettingsRegistry.h"

#include <gtest/gtest.h>

#include <string>

using namespace nivora;

namespace {

// Under Wine the real registry of the test prefix: each test starts as a fresh account.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // Both halves are needed: deleting the key removes the stored values, but SettingValue lives
    // in the process and would still hold the last read of the test before. The result of
    // DeleteKey is not looked at, so a key that is already absent is no failure.
    static void Clean() {
        TRegistry Registry;
        Registry.DeleteKey(std::string("\\") + SettingsKey);
        SettingValue.clear();
    }

    // A section is a subkey of the settings key, so the ending here has to stay equal to
    // SettingsSection, which the tests hand to ReadSetting and WriteSetting.
    static std::string SettingsPath() { return std::string("\\") + SettingsKey + "\\Settings"; }
};

} // namespace

TEST_F(SettingsStoreTest, FreshAccountReadsNotAvailableAndKeepsAnEmptyKey) {
    for (const char* Ident : {SnowCountIdent, SceneIdent, SceneImageIdent}) {
        EXPECT_EQ(ReadSetting(SettingsSection, Ident), "n/a") << Ident;
        EXPECT_EQ(SettingValue, "n/a") << Ident;
    }
    // Looked at only after the reads: Clean had deleted the key, so its presence now comes from
    // reading. The section below it is not created by a read.
    TRegistry Registry;
    EXPECT_TRUE(Registry.KeyExists(std::string("\\") + SettingsKey));
    EXPECT_FALSE(Registry.KeyExists(SettingsPath()));
}

TEST_F(SettingsStoreTest, WriteStoresAStringInTheSection) {
    WriteSetting(SettingsSection, SceneIdent, "custom");
    // Reads back past ReadSetting, so the value's type and place are checked and not just that the
    // two functions agree with each other.
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly(SettingsPath()));
    EXPECT_EQ(Registry.GetDataType(SceneIdent), rdString);
    EXPECT_EQ(Registry.ReadString(SceneIdent), "custom");
}

TEST_F(SettingsStoreTest, ReadGivesWhatWasWrittenAsItStands) {
    const struct {
        const char* Ident;
        std::string Value;
    } Cases[] = {
        {SnowCountIdent, "12345"},
        {SnowCountIdent, ""}, // an empty count field, not a missing value
        {SnowCountIdent, "abc"},
        {SceneIdent, "Custom"}, // case stays; what it means is the reader's affair
        {SceneImageIdent, "C:\\Pictures\\winter scene.bmp"},
    };
    // Several cases share one ident and overwrite each other, so each value is read back before
    // the next is written.
    for (const auto& Case : Cases) {
        WriteSetting(SettingsSection, Case.Ident, Case.Value);
        EXPECT_EQ(ReadSetting(SettingsSection, Case.Ident), Case.Value) << Case.Ident;
        EXPECT_EQ(SettingValue, Case.Value) << Case.Ident;
    }
}

TEST_F(SettingsStoreTest, ReadIsCutTo255Characters) {
    // Lengths on both sides of the limit: 254 and 255 come back whole, 256 loses one character and
    // 300 loses 45. The 300 must stay last, because the check of the stored size below relies on
    // it.
    for (const std::size_t Length : {254u, 255u, 256u, 300u}) {
        std::string Path = "C:\\";
        while (Path.size() < Length)
            Path += static_cast<char>('a' + Path.size() % 26);
        WriteSetting(SettingsSection, SceneImageIdent, Path);
        const std::string Expected = Path.substr(0, 255);
        EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), Expected) << Length;
        EXPECT_EQ(SettingValue, Expected) << Length;
    }
    // Only the copy handed out is cut.
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKeyReadOnly(SettingsPath()));
    EXPECT_EQ(Registry.ReadString(SceneImageIdent).size(), 300u);

    // Characters of UTF-8 count as one each and are never split.
    const std::string Snow = "\u96EA"; // three bytes
    std::string Wide = "C:\\";
    // Builds 3 + 300 characters in 903 bytes. The read keeps 255 characters, the 3 of the prefix
    // and 252 of three bytes, which makes 759 bytes; a cut at 255 bytes would give a far shorter
    // string.
    while (Wide.size() < 3 + 300 * Snow.size())
        Wide += Snow;
    WriteSetting(SettingsSection, SceneImageIdent, Wide);
    EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), Wide.substr(0, 3 + 252 * Snow.size()));
}

TEST_F(SettingsStoreTest, WritingOneValueLeavesTheOthers) {
    WriteSetting(SettingsSection, SceneImageIdent, "C:\\snow.bmp");
    WriteSetting(SettingsSection, SceneIdent, "custom");
    // The second write to the same ident replaces "custom", while the image path written before
    // both stays.
    WriteSetting(SettingsSection, SceneIdent, "default");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneIdent), "default");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), "C:\\snow.bmp");
}

TEST_F(SettingsStoreTest, EachReadReplacesTheLastResult) {
    WriteSetting(SettingsSection, SnowCountIdent, "700");
    EXPECT_EQ(ReadSetting(SettingsSection, SnowCountIdent), "700");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneIdent), "n/a");
    EXPECT_EQ(SettingValue, "n/a");
    // The count is still stored under the usual section, so "n/a" here shows that the section
    // takes part in the lookup and not the ident alone.
    EXPECT_EQ(ReadSetting("Other", SnowCountIdent), "n/a");
}

TEST_F(SettingsStoreTest, ExpandableStringIsReturnedUnexpanded) {
    TRegistry Registry;
    // The section has to be created here, as Clean removed it and no WriteSetting call comes
    // first.
    ASSERT_TRUE(Registry.OpenKey(SettingsPath(), true));
    Registry.WriteExpandString(SceneImageIdent, "%USERPROFILE%\\snow.bmp");
    EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), "%USERPROFILE%\\snow.bmp");
}

TEST_F(SettingsStoreTest, ValueOfAnotherTypeFailsTheRead) {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(SettingsPath(), true));
    Registry.WriteInteger(SnowCountIdent, 700);
    // The bytes spell "custom" with its final NUL, so the read is refused for the value's type and
    // not for its content.
    Registry.WriteBinaryData(SceneIdent, {'c', 'u', 's', 't', 'o', 'm', 0});
    for (const char* Ident : {SnowCountIdent, SceneIdent}) {
        // A marker no read would produce: finding it unchanged afterwards shows that a failed read
        // throws before it assigns SettingValue.
        SettingValue = "before";
        try {
            ReadSetting(SettingsSection, Ident);
            ADD_FAILURE() << Ident << " was read";
        } catch (const ERegistryException& E) {
            EXPECT_EQ(E.Message(), std::string("Invalid data type for '") + Ident + "'");
        }
        EXPECT_EQ(SettingValue, "before");
    }
}

TEST_F(SettingsStoreTest, SaverSettingsRecordKeepsTheStoredWords) {
    TSaverSettings::Write({{&SnowCountSetting, "5000"},
                           {&SceneSetting, SceneCustom},
                           {&SceneImageSetting, "C:\\winter.bmp"}});
    TSaverSettings Read = TSaverSettings::Read();
    EXPECT_EQ(Read.Value(SnowCountSetting).Text, "5000");
    EXPECT_EQ(Read.Value(SceneSetting).Text, "custom");
    EXPECT_TRUE(Read.Config().CustomScene());
    EXPECT_EQ(Read.Value(SceneImageSetting).Text, "C:\\winter.bmp");
    EXPECT_TRUE(Read.Error.empty());

    // Rows not written keep what is stored.
    TSaverSettings::Write({{&SnowCountSetting, ""}, {&SceneSetting, SceneDefault}});
    Read = TSaverSettings::Read();
    EXPECT_EQ(Read.Value(SnowCountSetting).Text, "");
    EXPECT_FALSE(Read.Value(SnowCountSetting).Missing());
    EXPECT_EQ(Read.Value(SceneSetting).Text, "default");
    EXPECT_FALSE(Read.Config().CustomScene());
    EXPECT_EQ(Read.Value(SceneImageSetting).Text, "C:\\winter.bmp");
}

TEST_F(SettingsStoreTest, SaverSettingsOfAnotherTypeAreUnreadableAndTheFirstErrorKept) {
    {
        // The inner scope closes this registry object before the record is read.
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(SettingsPath(), true));
        Registry.WriteInteger(SceneIdent, 1);
        Registry.WriteBinaryData(SceneImageIdent, {1});
    }
    // The three rows cover different outcomes: the count was never stored and is missing, while
    // scene and image exist with a wrong type and are unreadable, which is not the same as
    // missing. An unreadable scene does not count as custom.
    const TSaverSettings Read = TSaverSettings::Read();
    EXPECT_TRUE(Read.Value(SnowCountSetting).Missing());
    EXPECT_TRUE(Read.Value(SceneSetting).Unreadable);
    EXPECT_FALSE(Read.Value(SceneSetting).Missing());
    EXPECT_FALSE(Read.Config().CustomScene());
    EXPECT_TRUE(Read.Value(SceneImageSetting).Unreadable);
    // Both scene and image fail, yet the message names scene: the later failure does not overwrite
    // the earlier one.
    EXPECT_EQ(Read.Error, "Invalid data type for 'scene'");
}
