/*
 * Checks how a dialog filter is turned into the system's notation, and the hooks that answer in
 * place of the picture dialog and of opening an address. A hook receives the call itself, so the
 * tests need no user. Setting a hook returns the one before it, which each test puts back because
 * its own hook refers to locals.
 */
#include "platform/controls/OpenPictureDialog.h"
#include "platform/system/OpenURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nivora;

using namespace std::string_literals;

TEST(OpenPictureDialogTest, FiltersTakeTheSystemsNotation) {
    struct TCase {
        std::string Filter;
        std::string Expected;
    };
    // In the result each part ends with a zero and one more zero ends the list. The s suffix is
    // needed because a plain literal would be cut at its first zero.
    const TCase Cases[] = {
        {"Bitmaps (*.bmp)|*.bmp", "Bitmaps (*.bmp)\0*.bmp\0\0"s},
        {"Bitmaps|*.bmp|All files|*.*", "Bitmaps\0*.bmp\0All files\0*.*\0\0"s},
        {"Bitmaps|*.bmp|", "Bitmaps\0*.bmp\0\0"s},
        // A description without its patterns would make the system read past the end.
        {"Bitmaps|*.bmp|All files", "Bitmaps\0*.bmp\0\0"s},
        {"Bitmaps", ""},
        {"", ""},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(SystemFilter(Case.Filter), Case.Expected) << Case.Filter;
}

TEST(OpenPictureDialogTest, AHookAnswersForTheUser) {
    TScoped<TOpenPictureDialog> Dialog(nullptr);
    Dialog.SetTitle("Select Background Bitmap");
    Dialog.SetFilter("Bitmaps (*.bmp)|*.bmp");
    Dialog.SetDefaultExt("bmp");
    std::vector<std::string> Seen;
    const TOpenDialogHook Previous = SetOpenDialogHook([&](TOpenPictureDialog& D) {
        Seen.push_back(D.Title());
        // Plays the user's choice; the value returned next becomes the result of Execute.
        D.SetFileName("C:\\winter.bmp");
        return true;
    });
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), "C:\\winter.bmp");
    // The hook returned here is the test's own and can be dropped, as Previous still holds the
    // original. A cancelled dialog must keep the file name chosen earlier.
    SetOpenDialogHook([](TOpenPictureDialog&) { return false; });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), "C:\\winter.bmp");
    SetOpenDialogHook(Previous);
    EXPECT_EQ(Seen, (std::vector<std::string>{"Select Background Bitmap"}));
}

TEST(OpenURLTest, AHookSeesTheAddresses) {
    std::vector<std::string> Opened;
    const TOpenURLHook Previous =
        SetOpenURLHook([&](const std::string& URL) { Opened.push_back(URL); });
    OpenURL("https://example.com/");
    SetOpenURLHook(Previous);
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://example.com/"}));
}
