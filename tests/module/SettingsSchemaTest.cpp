// The module's descriptions of its settings, which the daemon's settings program and the
// manual show, against the settings' one table. A new setting with an option fails here
// until both describe it.
#include "scene/SettingsSchema.h"
#include "module/ModuleOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace nivora {
namespace {

std::string ReadText(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The attribute Name of the XML element whose arg starts with "--Option ".
std::string XmlAttribute(const std::string& Xml, const std::string& Option,
                         const std::string& Name) {
    std::smatch Element;
    const std::regex Pattern("<[a-z]+[^>]*arg=\"--" + Option + " %\"[^>]*>");
    if (!std::regex_search(Xml, Element, Pattern))
        return "(no control)";
    std::smatch Value;
    const std::string Text = Element.str();
    if (!std::regex_search(Text, Value, std::regex(Name + "=\"([^\"]*)\"")))
        return "(no " + Name + ")";
    return Value[1].str();
}

TEST(SettingsSchemaTest, TheModulesDescriptionsFollowTheTable) {
    const std::string Xml = ReadText(NIVORA_MODULE_DIR "/snowsaver.xml");
    const std::string Manual = ReadText(NIVORA_MODULE_DIR "/snowsaver.6");
    const std::string Usage = ModuleUsage("snowsaver");
    ASSERT_FALSE(Xml.empty());
    ASSERT_FALSE(Manual.empty());
    for (const TSettingRow* Row : SettingsSchema) {
        if (Row->Option == nullptr)
            continue;
        SCOPED_TRACE(Row->Option);
        const std::string Option = Row->Option;
        EXPECT_NE(Manual.find(".B \\-" + Option + " "), std::string::npos);
        EXPECT_NE(Usage.find("  -" + Option + " "), std::string::npos);
        if (Row->Kind == TSettingRow::skNumber) {
            const std::string Low = std::to_string(Row->Low), High = std::to_string(Row->High);
            EXPECT_EQ(XmlAttribute(Xml, Option, "low"), Low);
            EXPECT_EQ(XmlAttribute(Xml, Option, "high"), High);
            EXPECT_EQ(XmlAttribute(Xml, Option, "default"), Row->Default);
            EXPECT_NE(Manual.find(Low + " to " + High + ". Default: " + Row->Default + "."),
                      std::string::npos);
        } else if (Row->Kind == TSettingRow::skChoice) {
            // A select whose default option sets nothing and whose others set their word.
            std::smatch Select;
            ASSERT_TRUE(std::regex_search(
                Xml, Select, std::regex("<select id=\"" + Option + "\">([\\s\\S]*?)</select>")));
            const std::string Options = Select[1].str();
            const std::string Entry = Manual.substr(Manual.find(".B \\-" + Option + " "));
            const std::string EntryLine = Entry.substr(0, Entry.find('\n'));
            for (const TSettingChoice& Choice : Row->Choices) {
                SCOPED_TRACE(Choice.Word);
                const std::string Word = Choice.Word;
                const bool IsDefault = Word == Row->Default;
                EXPECT_TRUE(std::regex_search(
                    Options,
                    std::regex("<option id=\"" + Word + "\"[^>]*" +
                               (IsDefault ? "" : "arg-set=\"--" + Option + " " + Word + "\"") +
                               "[^>]*/>")));
                EXPECT_NE(EntryLine.find(Word), std::string::npos);
                EXPECT_NE(Usage.find(Word), std::string::npos);
            }
            EXPECT_NE(Entry.find("Default: " + std::string(Row->Default) + "."), std::string::npos);
            // As many options as words: a word the table lacks is none the module takes.
            const std::regex OptionTag("<option ");
            EXPECT_EQ(std::distance(std::sregex_iterator(Options.begin(), Options.end(), OptionTag),
                                    std::sregex_iterator()),
                      static_cast<std::ptrdiff_t>(Row->Choices.size()));
        } else {
            EXPECT_NE(XmlAttribute(Xml, Option, "id"), "(no control)");
        }
    }
}

TEST(SettingsSchemaTest, OptionsTakeTheTablesRangeAndSayIt) {
    struct TCase {
        const char* Value;
        bool Taken;
    };
    const TCase Cases[] = {{"0", true},   {"99999", true}, {"100000", false},
                           {"-1", false}, {"+5", false},   {"$10", false},
                           {" 5", false}, {"007", true},   {"", false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Value);
        const TParsedOptions Parsed = ParseModuleOptions({"-count", C.Value});
        EXPECT_EQ(Parsed.Options.has_value(), C.Taken);
        if (!C.Taken) {
            EXPECT_EQ(Parsed.Error, "-count needs " + SnowCountSetting.OptionNeeds());
        }
    }
    // A choice takes its words only, as stored: anything else is refused and says which.
    for (const char* Word : {"classic", "settling"})
        EXPECT_TRUE(ParseModuleOptions({"-style", Word}).Options.has_value()) << Word;
    for (const char* Word : {"Settling", "", "settle", "1"}) {
        const TParsedOptions Parsed = ParseModuleOptions({"-style", Word});
        EXPECT_FALSE(Parsed.Options.has_value()) << Word;
        EXPECT_EQ(Parsed.Error, "-style needs classic or settling") << Word;
    }
    EXPECT_EQ(ParseModuleOptions({"--style", "settling"}).Options->Config.SnowStyle(),
              styleSettling);
    EXPECT_EQ(ParseModuleOptions({}).Options->Config.SnowStyle(), styleClassic);
    // Stored counts keep the platform's syntax, typed ones do not.
    EXPECT_EQ(SnowCountSetting.ParseNumber(" +5"), 5);
    EXPECT_EQ(SnowCountSetting.ParseNumber("$10"), 16);
    EXPECT_EQ(SnowCountSetting.OptionNeeds(), "a number from 0 to 99999");
}

} // namespace
} // namespace nivora
