/*
 * Turns setting text into values and values into wording, by the range or words of the row asked.
 * A failed parse is an empty result; choosing a default instead is left to the caller.
 */
#include "scene/SettingsSchema.h"

#include "platform/core/StrToInt.h"

#include <algorithm>

namespace nivora {

std::optional<int32_t> TSettingRow::ParseNumber(const std::string& Text) const {
    const auto Value = TryStrToInt(Text);
    if (!Value || *Value < Low || *Value > High)
        return std::nullopt;
    return Value;
}

std::optional<int32_t> TSettingRow::ParseTyped(const std::string& Text) const {
    const auto Value = ParseDecimal(Text, Low, High);
    if (!Value)
        return std::nullopt;
    // The cast loses nothing, as Low and High are themselves 32-bit.
    return static_cast<int32_t>(*Value);
}

std::optional<int32_t> TSettingRow::ParseChoice(const std::string& Text) const {
    // The index is the value stored, so the order of Choices carries meaning.
    for (std::size_t I = 0; I < Choices.size(); ++I)
        if (Text == Choices[I].Word)
            return static_cast<int32_t>(I);
    return std::nullopt;
}

int32_t TSettingRow::Digits() const {
    // A range of 0 to 99999 gives 5.
    return static_cast<int32_t>(std::to_string(std::max(-Low, High)).size());
}

std::string TSettingRow::OptionNeeds() const {
    if (Kind == skChoice) {
        std::string Words;
        // Three words would read "a, b or c", two "a or b".
        for (std::size_t I = 0; I < Choices.size(); ++I)
            Words += (I == 0                    ? ""
                      : I + 1 == Choices.size() ? " or "
                                                : ", ") +
                     std::string(Choices[I].Word);
        return Words;
    }
    if (Kind != skNumber)
        return Needs;
    return "a number from " + std::to_string(Low) + " to " + std::to_string(High);
}

std::optional<int64_t> ParseDecimal(const std::string& Text, int64_t Low, int64_t High) {
    // The empty text is tested apart, because all_of is true for it. Signs and spaces are refused
    // before TryStrToInt sees them.
    if (Text.empty() ||
        !std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return std::nullopt;
    const auto Value = TryStrToInt(Text);
    if (!Value || *Value < Low || *Value > High)
        return std::nullopt;
    return *Value;
}

} // namespace nivora
