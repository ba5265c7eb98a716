// The settings dialog on a real window, driven through its controls' windows, with the
// settings read back from the real registry.
#include "shell/SettingsDialog.h"
#include "platform/controls/OpenPictureDialog.h"
#include "platform/controls/SystemColors.h"
#include "platform/system/OpenURL.h"
#include "platform/system/System.h"
#include "shell/RegistryReset.h"
#include "shell/SettingsRegistry.h"
#include "shell/WebAddresses.h"

// After our headers: <windows.h> defines Yield, a name of the sprite engine's.
#include "platform/win32/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {
namespace {

using test::PumpUntil;
using test::WindowPixel;

// The path below HKEY_CURRENT_USER for the raw registry calls, joined from the dialog's own
// constants so that both sides use the same key.
const std::string SettingsPath = std::string(SettingsKey) + "\\" + SettingsSection;

// Written and read past the settings store, as another program would.
void Store(const char* Ident, const std::string& Value) {
    // Creates the key when it is missing, so a case can store straight after ResetRegistry. The
    // size counts the terminating null.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, SettingsPath.c_str(), Ident, REG_SZ, Value.c_str(),
                              static_cast<DWORD>(Value.size() + 1)),
              ERROR_SUCCESS)
        << Ident;
}

// Gives nullopt for a missing value, but also for one that is not REG_SZ or does not fit the
// buffer. A comparison with a string therefore checks the stored type as well.
std::optional<std::string> Stored(const char* Ident) {
    char Value[1024] = {};
    DWORD Size = sizeof Value;
    if (RegGetValueA(HKEY_CURRENT_USER, SettingsPath.c_str(), Ident, RRF_RT_REG_SZ, nullptr, Value,
                     &Size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(Value);
}

// A missing section counts as 0 values, the same as an empty one.
DWORD StoredValueCount() {
    HKEY Key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsPath.c_str(), 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return 0;
    DWORD Values = 0;
    RegQueryInfoKeyA(Key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &Values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(Key);
    return Values;
}

HWND H(TControl* Control) {
    return static_cast<HWND>(Control->Handle());
}

// Asks the window and not the control object, so a test can tell what is on screen from what the
// object believes. Text beyond 1023 characters is cut.
std::string WindowText(HWND Window) {
    char Text[1024] = {};
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

// Reads the state the button's window holds, for the same reason as WindowText.
bool WindowChecked(TRadioButton* Button) {
    return SendMessageA(H(Button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A left click as the mouse makes it, in the middle of the control's own window.
void ClickInto(TControl* Control) {
    // The point is relative to the control's own window. The messages are sent, not posted, so its
    // handlers have run by the time ClickInto returns, and the real cursor does not move.
    const LPARAM Middle = MAKELPARAM(Control->Width() / 2, Control->Height() / 2);
    SendMessageA(H(Control), WM_LBUTTONDOWN, MK_LBUTTON, Middle);
    SendMessageA(H(Control), WM_LBUTTONUP, 0, Middle);
}

// Sends one WM_CHAR per byte, so the text passes whatever key filter the control has. The unsigned
// cast keeps bytes above 127 from becoming negative.
void TypeInto(TControl* Control, const std::string& Text) {
    for (const char Ch : Text)
        SendMessageA(H(Control), WM_CHAR, static_cast<unsigned char>(Ch), 1);
}

// Replaces the whole text at once without any key message, so nothing meant for typed characters
// sees it.
void SetWindowTextOf(TControl* Control, const std::string& Text) {
    SendMessageA(H(Control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

// Runs the dialog with hooks in place of the open dialog and the browser. The hooks answer from
// Pick and record what was asked for, and the registry is reset before and after each test.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest()
        : FPreviousDialogHook(SetOpenDialogHook([this](TOpenPictureDialog& Dialog) {
              // Counted before the decision, so a cancelled dialog counts as a run too.
              ++DialogRuns;
              DialogTitle = Dialog.Title();
              if (!Pick)
                  return false;
              Dialog.SetFileName(*Pick);
              return true;
          })),
          FPreviousURLHook(
              SetOpenURLHook([this](const std::string& URL) { URLs.push_back(URL); })) {
        ResetRegistry();
    }
    ~SettingsDialogTest() override {
        // The form goes first, while its hooks are still in place. The hooks capture this fixture,
        // so they have to be taken out before its members are gone.
        Form.reset();
        SetOpenURLHook(FPreviousURLHook);
        SetOpenDialogHook(FPreviousDialogHook);
        ResetRegistry();
    }

    // Shows a new dialog and handles the messages waiting for it. Assigning to Form destroys the
    // dialog of an earlier call, so a reference from that call must not be used afterwards.
    TForm2& Open() {
        Form = std::make_unique<TForm2>(nullptr);
        Form->AfterConstruction();
        Form->Show();
        Application().ProcessMessages();
        return *Form;
    }

    std::unique_ptr<TForm2> Form;
    std::optional<std::string> Pick; // what the user picks in the open dialog; none: cancel
    int DialogRuns = 0;
    std::string DialogTitle;
    std::vector<std::string> URLs;

private:
    TOpenDialogHook FPreviousDialogHook;
    TOpenURLHook FPreviousURLHook;
};

TEST_F(SettingsDialogTest, FirstRunShowsTheDefaults) {
    TForm2& F = Open();
    EXPECT_EQ(WindowText(H(&F)), "Nivora Screensaver Settings");
    EXPECT_EQ(F.ClientWidth(), 450);
    EXPECT_EQ(F.ClientHeight(), 436);
    EXPECT_TRUE(WindowChecked(F.radioClassic));
    EXPECT_FALSE(WindowChecked(F.radioSettling));
    // The window and the control object are both asked, since either could be right without the
    // other.
    EXPECT_EQ(WindowText(H(F.snowCount)), "700");
    EXPECT_EQ(F.snowCount->Text(), "700");
    EXPECT_TRUE(WindowChecked(F.radioDefault));
    EXPECT_FALSE(WindowChecked(F.radioCustom));
    EXPECT_EQ(WindowText(H(F.txtCustomBackImg)), "");
    EXPECT_EQ(StoredValueCount(), 0u) << "showing stores nothing";
}

// Dragged onto a monitor of 150 %, the system tells the window the new DPI and where it
// should go: the layout and the fonts grow by half, the window takes that place; back on a
// monitor of 100 % the dialog is as described again.
TEST_F(SettingsDialogTest, AMonitorOfAnotherDpiScalesTheDialog) {
    TForm2& F = Open();
    // Position and size of the button as one text, to compare with after the way to 150 % and
    // back.
    const std::string Browse =
        std::to_string(F.Button1->Left()) + "," + std::to_string(F.Button1->Top()) + " " +
        std::to_string(F.Button1->Width()) + "x" + std::to_string(F.Button1->Height());
    // 144 / 96 is 1.5, so the suggested rectangle is half as large again as the window, at a new
    // place.
    RECT Suggested{40, 30, 40 + F.Width() * 3 / 2, 30 + F.Height() * 3 / 2};
    // The message carries the new DPI for both axes in wParam and the suggested window rectangle
    // in lParam. The checks below want that rectangle taken over exactly.
    SendMessageA(H(&F), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&Suggested));
    EXPECT_EQ(F.PixelsPerInch(), 144);
    RECT Now{};
    GetWindowRect(H(&F), &Now);
    EXPECT_EQ(Now.left, Suggested.left);
    EXPECT_EQ(Now.top, Suggested.top);
    EXPECT_EQ(Now.right, Suggested.right);
    EXPECT_EQ(Now.bottom, Suggested.bottom);
    EXPECT_EQ(F.Button1->Left(), 600);
    EXPECT_EQ(F.Button1->Width(), 38);
    // Half sizes round away from zero: -11 * 1.5 is -16.5, which becomes -17. The negative sign
    // marks a character height and has to survive the scaling.
    EXPECT_EQ(F.snowCount->Font().Height, -17);
    // The smooth title is drawn in the larger font, not stretched from the small one.
    EXPECT_EQ(F.title1->Height(), 29);
    EXPECT_EQ(F.title1->Font().Height, -23);

    // F.Width() and F.Height() are the enlarged sizes by now, so two thirds of them leads back to
    // the first size.
    RECT Back{40, 30, 40 + F.Width() * 2 / 3, 30 + F.Height() * 2 / 3};
    SendMessageA(H(&F), 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&Back));
    EXPECT_EQ(F.PixelsPerInch(), 96);
    EXPECT_EQ(std::to_string(F.Button1->Left()) + "," + std::to_string(F.Button1->Top()) + " " +
                  std::to_string(F.Button1->Width()) + "x" + std::to_string(F.Button1->Height()),
              Browse);
    // Rounding must not add up over the two moves: even taken from the rounded -17, two thirds is
    // -11.3 and gives -11 again.
    EXPECT_EQ(F.snowCount->Font().Height, -11);
}

TEST_F(SettingsDialogTest, StoredSettingsAreShown) {
    // 26 characters of folders, 180 of 'w' and 19 of file name make 225, a path that has to be
    // shown whole.
    const std::string LongPath =
        "C:\\Users\\someone\\Pictures\\" + std::string(180, 'w') + "\\winter evening.bmp";
    // 3 + 300 + 4 makes 307 characters, more than a setting may hold, so only the first
    // MaxSettingLength are expected in the box.
    const std::string TooLong = "C:\\" + std::string(300, 'x') + ".bmp";
    // Only a missing count gives 700; an empty one stays empty and 99999 is shown as it is. Only
    // "custom" in exactly these small letters selects the custom picture. "a.bm" and "n/a" leave
    // the path box empty while the five characters of "a.bmp" are shown. The ending does not
    // decide this, because the cut path has lost its ".bmp" and is still shown.
    struct {
        const char* Count; // nullptr: not stored
        const char* Scene; // nullptr: not stored
        std::string Path;
        const char* ShownCount;
        bool Custom;
        std::string ShownPath;
    } const Cases[] = {
        {"5000", "custom", "C:\\winter.bmp", "5000", true, "C:\\winter.bmp"},
        {"123", "default", LongPath, "123", false, LongPath},
        {nullptr, "Custom", "a.bmp", "700", false, "a.bmp"},
        {"", nullptr, "a.bm", "", false, ""},
        {"0", "custom", "n/a", "0", true, ""},
        {"99999", "", TooLong, "99999", false, TooLong.substr(0, MaxSettingLength)},
    };
    for (const auto& Case : Cases) {
        // Values of the case before must go, or nullptr would not mean "not stored".
        ResetRegistry();
        if (Case.Count != nullptr)
            Store(SnowCountIdent, Case.Count);
        if (Case.Scene != nullptr)
            Store(SceneIdent, Case.Scene);
        Store(SceneImageIdent, Case.Path);
        TForm2& F = Open();
        SCOPED_TRACE(Case.Path.substr(0, 20));
        EXPECT_EQ(WindowText(H(F.snowCount)), Case.ShownCount);
        EXPECT_EQ(WindowChecked(F.radioCustom), Case.Custom);
        EXPECT_EQ(WindowChecked(F.radioDefault), !Case.Custom);
        EXPECT_EQ(WindowText(H(F.txtCustomBackImg)), Case.ShownPath);
        EXPECT_EQ(F.txtCustomBackImg->Text(), Case.ShownPath);
    }
}

// A value of another type shows the dialog all the same, with the default for it, and the
// error told once; saving then stores good values over it.
TEST_F(SettingsDialogTest, SettingsOfAnotherTypeShowTheDefaultsAndTellOnce) {
    std::vector<std::string> Errors;
    // Collects the error texts in a local list, so the hook is put back before the test ends.
    const TMessageBoxHook Previous =
        SetErrorBoxHook([&Errors](const std::string& Text) { Errors.push_back(Text); });
    const DWORD Number = 5000;
    const uint8_t Bytes[] = {1, 2, 3};
    // Written with the raw call because Store writes nothing but REG_SZ.
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, SettingsPath.c_str(), SnowCountIdent, REG_DWORD,
                              &Number, sizeof Number),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, SettingsPath.c_str(), SceneIdent, REG_BINARY,
                              Bytes, sizeof Bytes),
              ERROR_SUCCESS);
    TForm2& F = Open();
    EXPECT_TRUE(IsWindowVisible(H(&F)));
    EXPECT_EQ(WindowText(H(F.snowCount)), "700");
    EXPECT_TRUE(WindowChecked(F.radioDefault));
    // Two values have the wrong type, but only the count's error is told.
    EXPECT_EQ(Errors, std::vector<std::string>{"Invalid data type for 'snowCount'"});
    SendMessageA(H(F.btnSave), BM_CLICK, 0, 0);
    Application().ProcessMessages();
    // Stored accepts only REG_SZ, so this also shows that the number has been replaced by a
    // string.
    EXPECT_EQ(Stored(SnowCountIdent), "700");
    EXPECT_EQ(Stored(SceneIdent), "default");
    SetErrorBoxHook(Previous);
}

// What the user does before pressing "Save Settings", and what is stored then.
TEST_F(SettingsDialogTest, SavingStoresWhatTheControlsShow) {
    // The path is stored only along with "custom". Typing or setting a path does not choose custom
    // by itself, so those cases keep the earlier path and the scene "default". A click into the
    // box or on the radio button does choose it, and then even an empty path is stored.
    struct {
        const char* Name;
        std::function<void(TForm2&)> Edit;
        std::string Count;
        std::string Scene;
        std::optional<std::string> Path; // none: the earlier one stays
    } const Cases[] = {
        {"untouched", [](TForm2&) {}, "700", "default", std::nullopt},
        {"count emptied", [](TForm2& F) { SetWindowTextOf(F.snowCount, ""); }, "", "default",
         std::nullopt},
        {"count typed",
         [](TForm2& F) {
             SetWindowTextOf(F.snowCount, "");
             // The count field drops the letter: "12a345" arrives as "12345".
             TypeInto(F.snowCount, "12a345");
         },
         "12345", "default", std::nullopt},
        {"path typed",
         [](TForm2& F) {
             SetWindowTextOf(F.txtCustomBackImg, "");
             TypeInto(F.txtCustomBackImg, "C:\\typed.bmp");
         },
         "700", "default", std::nullopt},
        {"path set", [](TForm2& F) { SetWindowTextOf(F.txtCustomBackImg, "C:\\pasted.bmp"); },
         "700", "default", std::nullopt},
        {"path clicked and typed",
         [](TForm2& F) {
             ClickInto(F.txtCustomBackImg);
             SetWindowTextOf(F.txtCustomBackImg, "C:\\mine.bmp");
         },
         "700", "custom", "C:\\mine.bmp"},
        {"custom chosen, path emptied",
         [](TForm2& F) {
             SendMessageA(H(F.radioCustom), BM_CLICK, 0, 0);
             SetWindowTextOf(F.txtCustomBackImg, "");
         },
         "700", "custom", ""},
    };
    for (const auto& Case : Cases) {
        ResetRegistry();
        // An earlier path in every case makes "left alone" differ from "stored empty".
        Store(SceneImageIdent, "C:\\earlier.bmp");
        TForm2& F = Open();
        Case.Edit(F);
        SendMessageA(H(F.btnSave), BM_CLICK, 0, 0);
        Application().ProcessMessages();
        SCOPED_TRACE(Case.Name);
        EXPECT_FALSE(F.Visible()) << "saving closes the dialog";
        EXPECT_EQ(Stored(SnowCountIdent), Case.Count);
        EXPECT_EQ(Stored(SceneIdent), Case.Scene);
        EXPECT_EQ(Stored(SceneImageIdent), Case.Path.value_or("C:\\earlier.bmp"));
    }
}

TEST_F(SettingsDialogTest, BrowsingFillsThePathAndOnlyAClickIntoItChoosesCustom) {
    TForm2& F = Open();
    // With nothing picked the hook returns false, as a cancelled dialog does.
    Pick.reset();
    SendMessageA(H(F.Button1), BM_CLICK, 0, 0);
    EXPECT_EQ(DialogRuns, 1);
    EXPECT_EQ(DialogTitle, "Select Background Bitmap");
    EXPECT_EQ(WindowText(H(F.txtCustomBackImg)), "") << "a cancel changes nothing";

    Pick = "C:\\pictures\\winter.bmp";
    SendMessageA(H(F.Button1), BM_CLICK, 0, 0);
    EXPECT_EQ(DialogRuns, 2);
    EXPECT_EQ(WindowText(H(F.txtCustomBackImg)), "C:\\pictures\\winter.bmp");
    // Filling the box from the dialog leaves the choice at the default picture; the click into the
    // box further down is what changes it.
    EXPECT_TRUE(WindowChecked(F.radioDefault));
    EXPECT_FALSE(WindowChecked(F.radioCustom));

    ClickInto(F.txtCustomBackImg);
    EXPECT_TRUE(WindowChecked(F.radioCustom));
    EXPECT_FALSE(WindowChecked(F.radioDefault));
    SendMessageA(H(F.btnSave), BM_CLICK, 0, 0);
    EXPECT_EQ(Stored(SceneIdent), std::string("custom"));
    EXPECT_EQ(Stored(SceneImageIdent), std::string("C:\\pictures\\winter.bmp"));
}

// A folder whose name no single-byte code page holds: shown, saved and stored whole.
TEST_F(SettingsDialogTest, APickedPathOutsideTheCodePageIsShownAndSavedWhole) {
    // The same path twice, as UTF-8 for the program's side and as wide text for the system's. The
    // two literals have to be changed together.
    const std::string Path = "C:\\Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA\\winter.bmp";
    const std::wstring WidePath =
        L"C:\\Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA\\winter.bmp";
    TForm2& F = Open();
    Pick = Path;
    SendMessageA(H(F.Button1), BM_CLICK, 0, 0);
    wchar_t Shown[MAX_PATH] = {};
    // Read with the wide call, because the narrow one would lose the letters outside the code
    // page.
    GetWindowTextW(H(F.txtCustomBackImg), Shown, MAX_PATH);
    EXPECT_EQ(std::wstring(Shown), WidePath);
    ClickInto(F.txtCustomBackImg);
    SendMessageA(H(F.btnSave), BM_CLICK, 0, 0);
    // This local hides the Stored function, whose narrow read could not return this path whole.
    wchar_t Stored[MAX_PATH] = {};
    DWORD Size = sizeof Stored;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Nivora\\Settings", L"sceneimg",
                           RRF_RT_REG_SZ, nullptr, Stored, &Size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(Stored), WidePath);
    EXPECT_EQ(ReadSetting(SettingsSection, SceneImageIdent), Path);

    // Shown again as stored when the dialog opens next.
    TForm2& Again = Open();
    EXPECT_EQ(Again.txtCustomBackImg->Text(), Path);
}

TEST_F(SettingsDialogTest, TheSaveButtonLightsUpWhileTheMouseIsOverIt) {
    TForm2& F = Open();
    // The test moves the real mouse cursor, so its place is kept here and given back at the end.
    POINT Was{};
    GetCursorPos(&Was);
    const COLORREF Face = ColorToRGB(clBtnFace);
    const COLORREF Lime = RGB(0, 255, 0);
    RECT R{};
    GetWindowRect(H(F.btnSave), &R);
    // Starts with the cursor 40 pixels up and left of the button, so that the first check sees it
    // unlit wherever the mouse was before.
    SetCursorPos(R.left - 40, R.top - 40);
    Application().ProcessMessages();
    // Paints now whatever is still pending, so the pixel read next is current.
    F.btnSave->Update();
    EXPECT_EQ(WindowPixel(H(F.btnSave), 6, 6), Face);

    SetCursorPos((R.left + R.right) / 2, (R.top + R.bottom) / 2);
    // The system delivers the mouse messages in its own time, so the test handles messages until
    // the colour arrives instead of looking once.
    EXPECT_TRUE(PumpUntil([&] { return WindowPixel(H(F.btnSave), 6, 6) == Lime; }))
        << "the mouse came over the button";
    EXPECT_EQ(F.btnSave->Color(), clLime);

    SetCursorPos(R.left - 40, R.top - 40);
    EXPECT_TRUE(PumpUntil([&] { return WindowPixel(H(F.btnSave), 6, 6) == Face; }))
        << "the mouse left the button";
    EXPECT_EQ(F.btnSave->Color(), clBtnFace);
    SetCursorPos(Was.x, Was.y);
}

TEST_F(SettingsDialogTest, ClosingWithoutSavingStoresNothing) {
    // The first round shows that closing creates no values, the second that it leaves earlier ones
    // as they were.
    for (const bool Earlier : {false, true}) {
        ResetRegistry();
        if (Earlier) {
            Store(SnowCountIdent, "300");
            Store(SceneIdent, "default");
            Store(SceneImageIdent, "C:\\earlier.bmp");
        }
        TForm2& F = Open();
        SetWindowTextOf(F.snowCount, "4321");
        // The click also switches to custom. Together with the new count and path, all three
        // settings now differ from the stored ones, so a save of any of them would be noticed.
        ClickInto(F.txtCustomBackImg);
        SetWindowTextOf(F.txtCustomBackImg, "C:\\other.bmp");
        // The command that the window's close box sends, so the dialog closes by the user's route
        // and not by a direct call.
        SendMessageA(H(&F), WM_SYSCOMMAND, SC_CLOSE, 0);
        Application().ProcessMessages();
        SCOPED_TRACE(Earlier ? "settings stored before" : "nothing stored before");
        EXPECT_FALSE(F.Visible());
        if (Earlier) {
            EXPECT_EQ(StoredValueCount(), 3u);
            EXPECT_EQ(Stored(SnowCountIdent), std::string("300"));
            EXPECT_EQ(Stored(SceneIdent), std::string("default"));
            EXPECT_EQ(Stored(SceneImageIdent), std::string("C:\\earlier.bmp"));
        } else {
            EXPECT_EQ(StoredValueCount(), 0u);
        }
    }
}

TEST_F(SettingsDialogTest, TheBannerCreditAndDonationPictureOpenTheMakersPages) {
    TForm2& F = Open();
    struct {
        TControl* Control;
        const char* URL;
    } const Cases[] = {
        {F.Image1, MakerWebSite},
        {F.Label6, MakerWebSite},
        {F.Image2, DonationPage},
    };
    for (const auto& Case : Cases) {
        URLs.clear();
        ClickInto(Case.Control);
        // Compares the whole list, so one click must open one page: a second opening, say on the
        // button's release, would fail too.
        EXPECT_EQ(URLs, std::vector<std::string>{Case.URL}) << Case.Control->Name();
    }
    URLs.clear();
    ClickInto(F.title1);
    ClickInto(F.Label2);
    EXPECT_TRUE(URLs.empty()) << "other places are no links";
}

} // namespace
} // namespace nivora
