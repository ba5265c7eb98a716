#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nivora {

// Every setting the saver has, one row each: its stored name, its option on a command line,
// its default, its range and what the credit line says when it is bad. The settings store,
// the dialog's limits, the module's options and usage come from here; a test holds the
// module's XML description and manual page to it. A new setting is a new row, a field of
// TSaverConfig that takes it, and its place in the dialog.
struct TSettingRow {
    enum TKind : uint8_t { skNumber, skChoice, skPath };

    TKind Kind;
    // The string value's name in the settings store.
    const char* Ident;
    // The command line's option (without its dash) and what it takes, or null for none.
    const char* Option;
    const char* Meta;
    // The option's line in the usage message, and what a missing value needs (skPath; a
    // number needs one in its range).
    const char* Help;
    const char* Needs;
    const char* Default;
    // skNumber only.
    int32_t Low = 0;
    int32_t High = 0;
    // Added to, or put in place of, the credit line when the value cannot be used.
    const char* Error = "";

    // A stored number as the saver takes it: the platform's integer syntax within Low..High.
    std::optional<int32_t> ParseNumber(const std::string& Text) const;
    // A number typed on a command line: plain decimal digits only, within Low..High.
    std::optional<int32_t> ParseTyped(const std::string& Text) const;
    constexpr int32_t DefaultNumber() const {
        int32_t Value = 0;
        for (const char* C = Default; *C >= '0' && *C <= '9'; ++C)
            Value = Value * 10 + (*C - '0');
        return Value;
    }
    // The most digits High has: the dialog's edit takes no more.
    int32_t Digits() const;
    // What the option needs, as its error says: "a number from 0 to 99999".
    std::string OptionNeeds() const;
};

// The stored words for the scene's choice.
inline constexpr char SceneDefault[] = "default";
inline constexpr char SceneCustom[] = "custom";

// Credit line errors, as the saver has always written them.
inline constexpr char SnowCountError[] = " - Error in # of snow flakes.";
inline constexpr char BitmapLoadError[] = "Error loading your bitmap file.";

inline constexpr TSettingRow SnowCountSetting{
    TSettingRow::skNumber, "snowCount", "count", "N", "snow flakes", "", "700", 0, 99999,
    SnowCountError};
inline constexpr TSettingRow SceneSetting{
    TSettingRow::skChoice, "scene", nullptr, "", "", "", SceneDefault, 0, 0, BitmapLoadError};
inline constexpr TSettingRow SceneImageSetting{TSettingRow::skPath,
                                               "sceneimg",
                                               "scene",
                                               "FILE.bmp",
                                               "a Windows bitmap of your own behind the snow",
                                               "a bitmap file",
                                               "",
                                               0,
                                               0,
                                               BitmapLoadError};

inline constexpr const TSettingRow* SettingsSchema[] = {&SnowCountSetting, &SceneSetting,
                                                        &SceneImageSetting};

// Plain decimal digits within Low..High: "1e3", "+5" or " 5" typed on a command line is a
// typing error, not a number.
std::optional<int64_t> ParseDecimal(const std::string& Text, int64_t Low, int64_t High);

} // namespace nivora
