#pragma once

#include "platform/core/Exceptions.h"

#include <cstdint>
#include <type_traits>

namespace nivora {

// Integer arithmetic of the text engine: a result out of range raises EIntOverflow instead
// of wrapping.

template <typename T> T CheckedAdd(T A, T B) {
    static_assert(std::is_integral_v<T>);
    T Result;
    if (__builtin_add_overflow(A, B, &Result))
        throw EIntOverflow();
    return Result;
}

template <typename T> T CheckedSub(T A, T B) {
    static_assert(std::is_integral_v<T>);
    T Result;
    if (__builtin_sub_overflow(A, B, &Result))
        throw EIntOverflow();
    return Result;
}

template <typename T> T CheckedMul(T A, T B) {
    static_assert(std::is_integral_v<T>);
    T Result;
    if (__builtin_mul_overflow(A, B, &Result))
        throw EIntOverflow();
    return Result;
}

// Numerator / Denominator (Denominator > 0) rounded to the nearest whole number, halves to
// the even one.
inline int32_t RoundHalfEven(int64_t Numerator, int64_t Denominator) {
    int64_t Quotient = Numerator / Denominator;
    int64_t Remainder = Numerator % Denominator;
    if (Remainder < 0) {
        --Quotient;
        Remainder += Denominator;
    }
    if (2 * Remainder > Denominator || (2 * Remainder == Denominator && (Quotient & 1) != 0))
        ++Quotient;
    if (Quotient > INT32_MAX || Quotient < INT32_MIN)
        throw EIntOverflow();
    return static_cast<int32_t>(Quotient);
}

} // namespace nivora
