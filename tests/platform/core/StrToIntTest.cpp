/*
 * Checks which texts convert to a 32-bit integer, which are refused, and the message raised for a
 * refused one.
 */
#include "platform/core/StrToInt.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace nivora;

TEST(StrToIntTest, AcceptsThePlatformsNotations) {
    // Hexadecimal digits fill all 32 bits, so $ffffffff is -1, while decimal numbers must fit the
    // signed range.
    struct {
        const char* Text;
        int32_t Expected;
    } const Cases[] = {
        {"0", 0},
        {"700", 700},
        {"  42", 42},
        {"+7", 7},
        {"-12", -12},
        {"$1F", 31},
        {"$ffffffff", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00099999", 99999},
    };
    for (const auto& Case : Cases) {
        const auto Value = TryStrToInt(Case.Text);
        ASSERT_TRUE(Value.has_value()) << Case.Text;
        EXPECT_EQ(*Value, Case.Expected) << Case.Text;
    }
}

TEST(StrToIntTest, RefusesEverythingElse) {
    // Leading spaces are accepted, but a trailing space or a leading tab is not. $100000000 needs
    // a 33rd bit.
    for (const char* Text :
         {"", " ", "-", "$", "abc", "12a", "12 ", "1.5", "1e3", "0x10", "2147483648", "-2147483649",
          "$100000000", "99999999999999999999", "\t5", "--5"})
        EXPECT_FALSE(TryStrToInt(Text).has_value()) << '"' << Text << '"';
}

TEST(StrToIntTest, TheErrorQuotesTheText) {
    try {
        StrToInt("abc");
        // Reached only when nothing was raised.
        FAIL();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "'abc' is not a valid integer value");
    }
}
