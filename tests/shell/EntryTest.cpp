#include "shell/Entry.h"

#include <gtest/gtest.h>

using namespace nivora;

TEST(EntryTest, FirstArgumentChoosesTheMode) {
    struct {
        const char* Argument;
        TRunModeChoice Mode;
    } const Cases[] = {
        {"", rmSettings},         {"/C", rmSettings},      {"/c:1234", rmSettings},
        {"-x", rmSettings},       {"/S:1", rmSettings},    {"/SAVE", rmSettings},
        {"/S ", rmSettings},      {"//S", rmSettings},     {"/s", rmFullScreen},
        {"-s", rmFullScreen},     {"s", rmFullScreen},     {"/S", rmFullScreen},
        {"-S", rmFullScreen},     {"S", rmFullScreen},     {"/p", rmPreview},
        {"-P", rmPreview},        {"p", rmPreview},        {"/a", rmPasswordChange},
        {"-A", rmPasswordChange}, {"A", rmPasswordChange}, {"\xE4", rmSettings},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ChooseRunMode(Case.Argument), Case.Mode) << '"' << Case.Argument << '"';
}
