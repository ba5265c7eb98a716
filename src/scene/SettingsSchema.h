#pragma once

#include "scene/SaverConfig.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace nivora {

// One word a choice is stored as, and what the dialog calls it.
struct TSettingChoice {
    const char* Word;
    const char* Caption;
};

// Every setting the saver has, one row each: its stored name, its option on a command line,
// its kind of value, its default, its range or its choices, the field of TSaverConfig its
// value and its bad flag go to, and what the credit line says when it is bad. The settings
// store, the saver's reading, the credit line's errors, the dialog's rows, the module's
// options and usage all loop over the table; a test holds the module's XML description and
// manual page to it. A new setting is a row here, its fields in TSaverConfig and its use.
struct TSettingRow {
    enum TKind : uint8_t { skNumber, skChoice, skPath };

    TKind Kind;
    // The string value's name in the settings store.
    const char* Ident;
    // The command line's option (without its dash) and what it takes, or null for none.
    const char* Option = nullptr;
    const char* Meta = "";
    // The option's line in the usage message, and what a missing value needs (skPath; a
    // number needs one in its range, a choice one of its words).
    const char* Help = "";
    const char* Needs = "";
    const char* Default = "";
    // skNumber only.
    int32_t Low = 0;
    int32_t High = 0;
    // Added to, or put in place of (ErrorReplaces), the credit line when the value cannot
    // be used.
    const char* Error = "";
    bool ErrorReplaces = false;
    // skChoice: its words, the default among them. A word the saver does not know is the
    // default; it is bad only when UnknownIsBad.
    std::span<const TSettingChoice> Choices = {};
    bool UnknownIsBad = false;
    // The dialog's caption of the setting: a label before it, or a choice's group box when
    // the choice has a group of its own (Grouped).
    const char* Caption = "";
    bool Grouped = false;
    // Where the value goes: a number or the index of a choice's word, or a path's text.
    int32_t TSaverConfig::*Number = nullptr;
    std::string TSaverConfig::*Text = nullptr;
    // Set when the value cannot be used (or, with UnknownIsBad, is an unknown word).
    bool TSaverConfig::*Bad = nullptr;
    // Set, for a path, when it could not be read, and the choice a typed path makes.
    bool TSaverConfig::*Unreadable = nullptr;
    const TSettingRow* ChosenBy = nullptr;
    int32_t ChosenWith = 0;

    // A stored number as the saver takes it: the platform's integer syntax within Low..High.
    std::optional<int32_t> ParseNumber(const std::string& Text) const;
    // A number typed on a command line: plain decimal digits only, within Low..High.
    std::optional<int32_t> ParseTyped(const std::string& Text) const;
    // The choice stored as Text, compared whole and case-sensitively.
    std::optional<int32_t> ParseChoice(const std::string& Text) const;
    constexpr int32_t DefaultNumber() const {
        if (Kind == skChoice) {
            for (std::size_t I = 0; I < Choices.size(); ++I)
                if (std::string_view(Choices[I].Word) == Default)
                    return static_cast<int32_t>(I);
            return 0;
        }
        int32_t Value = 0;
        for (const char* C = Default; *C >= '0' && *C <= '9'; ++C)
            Value = Value * 10 + (*C - '0');
        return Value;
    }
    // The most digits High has: the dialog's edit takes no more.
    int32_t Digits() const;
    // What the option needs, as its error says: "a number from 0 to 99999", "classic or
    // settling".
    std::string OptionNeeds() const;
};

// The stored words for the scene's choice.
inline constexpr char SceneDefault[] = "default";
inline constexpr char SceneCustom[] = "custom";
inline constexpr TSettingChoice SceneChoices[] = {
    {SceneDefault, "Default scene"}, {SceneCustom, "Custom Background:   (Bitmaps only)"}};

// The stored words for the snow's style, in TSnowStyle's order.
inline constexpr char StyleClassic[] = "classic";
inline constexpr char StyleSettling[] = "settling";
inline constexpr TSettingChoice StyleChoices[] = {{StyleClassic, "Classic"},
                                                  {StyleSettling, "Settling (lands and drifts)"}};

// Credit line errors, as the saver has always written them.
inline constexpr char SnowCountError[] = " - Error in # of snow flakes.";
inline constexpr char BitmapLoadError[] = "Error loading your bitmap file.";
inline constexpr char SnowStyleError[] = " - Error in snow style.";

inline constexpr TSettingRow SnowCountSetting{.Kind = TSettingRow::skNumber,
                                              .Ident = "snowCount",
                                              .Option = "count",
                                              .Meta = "N",
                                              .Help = "snow flakes",
                                              .Default = "700",
                                              .Low = 0,
                                              .High = 99999,
                                              .Error = SnowCountError,
                                              .Caption = "Snow Count  (1-10000):",
                                              .Number = &TSaverConfig::SnowCount,
                                              .Bad = &TSaverConfig::SnowCountBad};
inline constexpr TSettingRow SceneSetting{.Kind = TSettingRow::skChoice,
                                          .Ident = "scene",
                                          .Default = SceneDefault,
                                          .Error = BitmapLoadError,
                                          .ErrorReplaces = true,
                                          .Choices = SceneChoices,
                                          .Caption = "Background Image:",
                                          .Number = &TSaverConfig::Scene,
                                          .Unreadable = &TSaverConfig::SceneChoiceUnreadable};
inline constexpr TSettingRow SceneImageSetting{.Kind = TSettingRow::skPath,
                                               .Ident = "sceneimg",
                                               .Option = "scene",
                                               .Meta = "FILE.bmp",
                                               .Help =
                                                   "a Windows bitmap of your own behind the snow",
                                               .Needs = "a bitmap file",
                                               .Error = BitmapLoadError,
                                               .ErrorReplaces = true,
                                               .Text = &TSaverConfig::SceneImage,
                                               .Unreadable = &TSaverConfig::SceneImageUnreadable,
                                               .ChosenBy = &SceneSetting,
                                               .ChosenWith = 1};
inline constexpr TSettingRow SnowStyleSetting{.Kind = TSettingRow::skChoice,
                                              .Ident = "snowStyle",
                                              .Option = "style",
                                              .Meta = "STYLE",
                                              .Help = "how the snow falls",
                                              .Default = StyleClassic,
                                              .Error = SnowStyleError,
                                              .Choices = StyleChoices,
                                              .UnknownIsBad = true,
                                              .Caption = "Snow style",
                                              .Grouped = true,
                                              .Number = &TSaverConfig::Style,
                                              .Bad = &TSaverConfig::StyleBad};

inline constexpr const TSettingRow* SettingsSchema[] = {&SnowCountSetting, &SceneSetting,
                                                        &SceneImageSetting, &SnowStyleSetting};

// Plain decimal digits within Low..High: "1e3", "+5" or " 5" typed on a command line is a
// typing error, not a number.
std::optional<int64_t> ParseDecimal(const std::string& Text, int64_t Low, int64_t High);

} // namespace nivora
