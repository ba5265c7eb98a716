#include "platform/core/StrToInt.h"

#include "platform/core/Exceptions.h"

namespace nivora {

std::optional<int32_t> TryStrToInt(const std::string& Text) {
    size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    bool Negative = false;
    if (I < Text.size() && (Text[I] == '+' || Text[I] == '-')) {
        Negative = Text[I] == '-';
        ++I;
    }
    int Base = 10;
    if (I < Text.size() && Text[I] == '$') {
        Base = 16;
        ++I;
    }
    if (I == Text.size())
        return std::nullopt;
    int64_t Value = 0;
    for (; I < Text.size(); ++I) {
        const char C = Text[I];
        int Digit;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Base == 16 && C >= 'a' && C <= 'f')
            Digit = C - 'a' + 10;
        else if (Base == 16 && C >= 'A' && C <= 'F')
            Digit = C - 'A' + 10;
        else
            return std::nullopt;
        Value = Value * Base + Digit;
        // Hexadecimal may spell the full 32-bit pattern; decimal must fit the signed range.
        if (Value > (Base == 16 ? int64_t{0xFFFFFFFF} : int64_t{INT32_MAX} + Negative))
            return std::nullopt;
    }
    if (Base == 16 && !Negative)
        return static_cast<int32_t>(static_cast<uint32_t>(Value));
    if (Negative)
        Value = -Value;
    if (Value < INT32_MIN || Value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(Value);
}

int32_t StrToInt(const std::string& Text) {
    const auto Value = TryStrToInt(Text);
    if (!Value)
        throw EConvertError("'" + Text + "' is not a valid integer value");
    return *Value;
}

} // namespace nivora
