#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorButton.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SystemColors.h"
#include "platform/win32/controls/Tooltip.h"
#include "platform/win32/core/WideText.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace nivora;
using namespace nivora::test;

namespace {

constexpr TColor Lime = 0x0000FF00;

HWND H(TControl& C) {
    return static_cast<HWND>(C.Handle());
}

std::string TextOf(HWND Window) {
    char Text[256] = {};
    GetWindowTextA(Window, Text, sizeof Text);
    return Text;
}

// Posts the characters to the window and lets the application's loop deliver them.
void Type(HWND Window, const std::string& Text) {
    for (const char Ch : Text)
        PostMessageA(Window, WM_CHAR, static_cast<unsigned char>(Ch), 1);
    Application().ProcessMessages();
}

void PutOnClipboard(const std::string& Text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1);
    memcpy(GlobalLock(Memory), Text.c_str(), Text.size() + 1);
    GlobalUnlock(Memory);
    SetClipboardData(CF_TEXT, Memory);
    CloseClipboard();
}

// The settings dialog's kinds of controls on one form, placed as it places them.
class ControlsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Form.SetBorderStyle(bsNone);
        Form.SetFormStyle(fsStayOnTop);
        Form.SetBounds(100, 100, 450, 384);
        Form.SetColor(clBtnFace);
        Count.SetParent(&Form);
        Count.SetBounds(136, 128, 49, 21);
        Count.SetEditMask("99999;0");
        Count.SetMaxLength(5);
        Default.SetParent(&Form);
        Default.SetBounds(48, 200, 113, 17);
        Default.SetCaption("Default scene");
        Default.SetChecked(true);
        Custom.SetParent(&Form);
        Custom.SetBounds(48, 232, 250, 17);
        Custom.SetCaption("Custom Background:   (Bitmaps only)");
        Path.SetParent(&Form);
        Path.SetBounds(88, 256, 313, 21);
        Browse.SetParent(&Form);
        Browse.SetBounds(400, 256, 25, 21);
        Browse.SetCaption("...");
        Save.SetParent(&Form);
        Save.SetBounds(168, 312, 113, 33);
        Save.SetCaption("&Save Settings");
        for (TControl* C :
             std::initializer_list<TControl*>{&Count, &Default, &Custom, &Path, &Browse, &Save})
            C->OnClick = [this](TObject* Sender) { Clicks.push_back(Sender); };
    }
    void TearDown() override { Application().OnMessage = nullptr; }

    TScoped<TForm> Form{nullptr};
    TScoped<TMaskEdit> Count{nullptr};
    TScoped<TRadioButton> Default{nullptr};
    TScoped<TRadioButton> Custom{nullptr};
    TScoped<TEdit> Path{nullptr};
    TScoped<TButton> Browse{nullptr};
    TScoped<TColorButton> Save{nullptr};
    std::vector<TObject*> Clicks;
};

} // namespace

TEST_F(ControlsWindowTest, TheControlsStandOnTheSystemsClassesInTheControlsFont) {
    Form.Show();
    struct TCase {
        TControl* Control;
        const char* ClassName;
        LONG_PTR Type;
    };
    for (const TCase& Case :
         {TCase{&Count, "Edit", -1}, TCase{&Path, "Edit", -1},
          TCase{&Default, "Button", BS_AUTORADIOBUTTON}, TCase{&Browse, "Button", BS_PUSHBUTTON},
          TCase{&Save, "Button", BS_OWNERDRAW}}) {
        char ClassName[32] = {};
        GetClassNameA(H(*Case.Control), ClassName, sizeof ClassName);
        EXPECT_STRCASEEQ(ClassName, Case.ClassName);
        if (Case.Type >= 0) {
            EXPECT_EQ(GetWindowLongPtrA(H(*Case.Control), GWL_STYLE) & BS_TYPEMASK, Case.Type)
                << Case.ClassName;
        }
        EXPECT_EQ(TextOf(H(*Case.Control)), Case.Control->Caption());
        auto Font = reinterpret_cast<HFONT>(SendMessageA(H(*Case.Control), WM_GETFONT, 0, 0));
        ASSERT_NE(Font, nullptr);
        LOGFONTA Log{};
        GetObjectA(Font, sizeof Log, &Log);
        EXPECT_EQ(Log.lfHeight, -11);
        EXPECT_STREQ(Log.lfFaceName, "MS Sans Serif");
    }

    TFont Bold = Path.Font();
    Bold.Style = fsBold;
    Path.SetFont(Bold);
    auto Font = reinterpret_cast<HFONT>(SendMessageA(H(Path), WM_GETFONT, 0, 0));
    LOGFONTA Log{};
    GetObjectA(Font, sizeof Log, &Log);
    EXPECT_EQ(Log.lfWeight, FW_BOLD);

    // A window made again has the font too.
    Path.SetParent(nullptr);
    Path.SetParent(&Form);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(H(Path), WM_GETFONT, 0, 0)), Font);
}

TEST_F(ControlsWindowTest, TypedTextIsReadBackAndTheMaskRefusesLetters) {
    Form.Show();
    std::vector<std::string> Seen;
    Application().OnMessage = [&](TMsg& Msg, bool&) {
        if (Msg.Native.message == WM_CHAR)
            Seen.push_back(std::string(1, static_cast<char>(Msg.Native.wParam)));
    };
    int PathChanges = 0;
    Path.OnChange = [&](TObject*) { ++PathChanges; };

    Type(H(Path), "C:\\snow.bmp");
    EXPECT_EQ(Path.Text(), "C:\\snow.bmp");
    EXPECT_EQ(PathChanges, 11);
    Path.SetText("D:\\x.bmp");
    EXPECT_EQ(TextOf(H(Path)), "D:\\x.bmp");
    EXPECT_EQ(PathChanges, 12);

    Type(H(Count), "4a7-1 1x23");
    EXPECT_EQ(Count.Text(), "47112") << "letters refused, then the limit of five";
    EXPECT_EQ(TextOf(H(Count)), "47112");
    EXPECT_EQ(SendMessageA(H(Count), EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_EQ(Seen.size(), 11u + 10u) << "the hook sees every character";

    // Erasing is a key the mask lets through.
    Type(H(Count), "\b\b\b");
    EXPECT_EQ(Count.Text(), "47");
}

TEST_F(ControlsWindowTest, AMaskedEditRefusesPastesOfNonDigits) {
    Form.Show();
    Count.SetText("1");
    SendMessageA(H(Count), EM_SETSEL, 1, 1);
    PutOnClipboard("2a");
    SendMessageA(H(Count), WM_PASTE, 0, 0);
    EXPECT_EQ(Count.Text(), "1");
    PutOnClipboard("234");
    SendMessageA(H(Count), WM_PASTE, 0, 0);
    EXPECT_EQ(Count.Text(), "1234");
    EXPECT_EQ(TextOf(H(Count)), "1234");

    // The plain edit takes anything.
    PutOnClipboard("C:\\a b.bmp");
    SendMessageA(H(Path), WM_PASTE, 0, 0);
    EXPECT_EQ(Path.Text(), "C:\\a b.bmp");
}

TEST_F(ControlsWindowTest, RadioButtonsExcludeOneAnotherAndReadTheWindowBack) {
    Form.Show();
    const auto WindowChecked = [](TRadioButton& B) {
        return SendMessageA(H(B), BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    const auto TabStop = [](TRadioButton& B) {
        return (GetWindowLongPtrA(H(B), GWL_STYLE) & WS_TABSTOP) != 0;
    };
    EXPECT_TRUE(WindowChecked(Default));
    EXPECT_TRUE(TabStop(Default));
    EXPECT_FALSE(TabStop(Custom));

    SendMessageA(H(Custom), BM_CLICK, 0, 0);
    EXPECT_TRUE(Custom.Checked());
    EXPECT_FALSE(Default.Checked());
    EXPECT_FALSE(WindowChecked(Default));
    EXPECT_TRUE(TabStop(Custom));
    EXPECT_FALSE(TabStop(Default));
    EXPECT_EQ(Clicks, (std::vector<TObject*>{&Custom}));

    Default.SetChecked(true);
    EXPECT_TRUE(WindowChecked(Default));
    EXPECT_FALSE(WindowChecked(Custom));
    EXPECT_FALSE(Custom.Checked());

    // A check given to the window straight away is read back too.
    SendMessageA(H(Custom), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_TRUE(Custom.Checked());
    EXPECT_FALSE(Default.Checked());
    EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(ControlsWindowTest, ButtonsClickThroughTheSystem) {
    Form.Show();
    SendMessageA(H(Browse), BM_CLICK, 0, 0);
    SendMessageA(H(Save), BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks, (std::vector<TObject*>{&Browse, &Save}));

    // A click into the edit is the edit's OnClick.
    SendMessageA(H(Path), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(H(Path), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Clicks, (std::vector<TObject*>{&Browse, &Save, &Path}));

    // The hand over the button, the system's own pointer elsewhere.
    Browse.SetCursor(crHandPoint);
    const auto SetCursorOver = [](TControl& C) {
        return SendMessageA(H(C), WM_SETCURSOR, reinterpret_cast<WPARAM>(H(C)),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    SetCursor(nullptr);
    EXPECT_TRUE(SetCursorOver(Browse));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
    SetCursorOver(Path);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32513))) << "the edit's I-beam";
}

TEST_F(ControlsWindowTest, TheColourButtonShowsItsColourAndLightsUpUnderTheMouse) {
    Save.OnMouseEnter = [this](TObject*) { Save.SetColor(Lime); };
    Save.OnMouseLeave = [this](TObject*) { Save.SetColor(clBtnFace); };
    Form.Show();
    Save.Update();
    EXPECT_EQ(WindowPixel(Save.Handle(), 8, 8), ColorToRGB(clBtnFace));
    Save.SetColor(0x00204080);
    Save.Update();
    EXPECT_EQ(WindowPixel(Save.Handle(), 8, 8), 0x00204080u);
    Save.SetColor(clBtnFace);

    RECT R{};
    GetWindowRect(H(Save), &R);
    SetCursorPos((R.left + R.right) / 2, (R.top + R.bottom) / 2);
    PostMessageA(H(Save), WM_MOUSEMOVE, 0, MAKELPARAM(50, 15));
    ASSERT_TRUE(PumpUntil([&] { return Save.MouseInControl(); }));
    Save.Update();
    EXPECT_EQ(WindowPixel(Save.Handle(), 8, 8), Lime);

    SetCursorPos(R.left - 60, R.top - 60); // over the form
    ASSERT_TRUE(PumpUntil([&] { return !Save.MouseInControl(); }));
    Save.Update();
    EXPECT_EQ(WindowPixel(Save.Handle(), 8, 8), ColorToRGB(clBtnFace));
}

TEST_F(ControlsWindowTest, TabMovesBetweenTheControlsAndAcceleratorsClick) {
    TScoped<TLabel> Label(nullptr);
    Label.SetParent(&Form);
    Label.SetCaption("Snow Count  (1-10000):");
    Form.Show();
    int Tabs = 0;
    Application().OnMessage = [&](TMsg& Msg, bool&) {
        Tabs += Msg.Native.message == WM_KEYDOWN && Msg.Native.wParam == VK_TAB;
    };
    Count.SetFocus();
    const auto PressTab = [&] {
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        Application().ProcessMessages();
        return GetFocus();
    };
    // The unchecked radio button is no tab stop; the label none at all.
    EXPECT_EQ(PressTab(), H(Default));
    EXPECT_EQ(PressTab(), H(Path));
    EXPECT_EQ(PressTab(), H(Browse));
    EXPECT_EQ(PressTab(), H(Save));
    EXPECT_EQ(PressTab(), H(Count));
    EXPECT_EQ(Tabs, 5) << "the hook still sees the keys";

    PostMessageA(H(Count), WM_SYSCHAR, 's', 1 << 29);
    Application().ProcessMessages();
    EXPECT_EQ(Clicks, (std::vector<TObject*>{&Save}));
}

TEST(DialogKeysTest, AFormWithoutSystemControlsKeepsItsKeys) {
    TScoped<TForm> Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetBounds(0, 0, 100, 100);
    std::vector<uint16_t> Keys;
    Form.OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) { Keys.push_back(Key); };
    Form.Show();
    SetFocus(H(Form));
    PostMessageA(H(Form), WM_KEYDOWN, VK_TAB, 1);
    PostMessageA(H(Form), WM_KEYDOWN, VK_RETURN, 1);
    Application().ProcessMessages();
    EXPECT_EQ(Keys, (std::vector<uint16_t>{VK_TAB, VK_RETURN}));
}

TEST(ImageWindowTest, DrawsItsPictureAndAlignsAtTheTop) {
    TScoped<TForm> Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetFormStyle(fsStayOnTop);
    Form.SetBounds(0, 0, 200, 100);
    Form.SetColor(0x00302010);
    TScoped<TImage> Image(nullptr);
    Image.SetParent(&Form);
    TBitmap Picture;
    Picture.SetPixelFormat(pf8bit);
    Picture.SetSize(40, 20);
    for (int32_t Y = 0; Y < 20; ++Y)
        for (int32_t X = 0; X < 40; ++X)
            Picture.ScanLine(Y)[X] = X < 20 ? 0 : 255; // black, white of the grey ramp
    Image.SetPicture(&Picture);
    Image.SetAutoSize(true);
    Image.SetCenter(true);
    Image.SetAlign(alTop);
    Image.SetCursor(crHandPoint);
    int Clicks = 0;
    Image.OnClick = [&](TObject*) { ++Clicks; };
    Form.Show();
    Image.Update();
    EXPECT_EQ(Image.BoundsRect(), (TRect{0, 0, 200, 20}));
    EXPECT_EQ(WindowPixel(Image.Handle(), 5, 10), 0x00302010u) << "the parent's colour";
    EXPECT_EQ(WindowPixel(Image.Handle(), 85, 10), 0x00000000u);
    EXPECT_EQ(WindowPixel(Image.Handle(), 115, 10), 0x00FFFFFFu);

    SendMessageA(H(Image), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(90, 5));
    SendMessageA(H(Image), WM_LBUTTONUP, 0, MAKELPARAM(90, 5));
    EXPECT_EQ(Clicks, 1);

    EXPECT_TRUE(SendMessageA(H(Image), WM_SETCURSOR, reinterpret_cast<WPARAM>(H(Image)),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
}

TEST(LabelWindowTest, PaintsItsTextOnItsParentsColour) {
    TScoped<TForm> Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetFormStyle(fsStayOnTop);
    Form.SetBounds(0, 0, 200, 100);
    Form.SetColor(0x00E0E0E0);
    TScoped<TLabel> Label(nullptr);
    Label.SetParent(&Form);
    Label.SetCaption("Snow Count  (1-10000):");
    Label.SetLeft(16);
    Form.Show();
    Label.Update();
    EXPECT_GT(Label.Width(), 60);
    EXPECT_GE(Label.Height(), 11);
    int Dark = 0;
    int Other = 0;
    for (int Y = 0; Y < Label.Height(); ++Y)
        for (int X = 0; X < Label.Width(); ++X) {
            const COLORREF Pixel = WindowPixel(Label.Handle(), X, Y);
            if (Pixel == 0)
                ++Dark;
            else if (Pixel != 0x00E0E0E0)
                ++Other;
        }
    EXPECT_GT(Dark, 20);
    EXPECT_EQ(WindowPixel(Form.Handle(), 10, 5), 0x00E0E0E0u);
}

TEST(HintWindowTest, ControlsWithAHintShownHaveATip) {
    TScoped<TForm> Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetFormStyle(fsStayOnTop);
    Form.SetBounds(300, 300, 200, 100);
    TScoped<TButton> Button(nullptr);
    Button.SetParent(&Form);
    Button.SetHint("Browse local files");
    TScoped<TImage> Image(nullptr);
    Image.SetParent(&Form);
    Image.SetHint("click to visit");
    Form.Show();
    EXPECT_EQ(HintWindowOf(H(Form)), nullptr) << "no tips are shown yet";

    Button.SetShowHint(true);
    Image.SetShowHint(true);
    HWND Tip = HintWindowOf(H(Form));
    ASSERT_NE(Tip, nullptr);
    EXPECT_EQ(SendMessageA(Tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    const auto TipText = [&](TControl& C) {
        wchar_t Text[80] = {};
        TOOLINFOW Info{};
        Info.cbSize = TTTOOLINFOW_V2_SIZE;
        Info.hwnd = H(Form);
        Info.uId = reinterpret_cast<UINT_PTR>(H(C));
        Info.lpszText = Text;
        SendMessageW(Tip, TTM_GETTEXTW, std::size(Text), reinterpret_cast<LPARAM>(&Info));
        return NarrowUntilNul(Text, std::size(Text));
    };
    EXPECT_EQ(TipText(Button), "Browse local files");

    // Resting the mouse on the button brings the tip up.
    RECT R{};
    GetWindowRect(H(Button), &R);
    SetCursorPos(R.left + 5, R.top + 5);
    PostMessageA(H(Button), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Tip) != FALSE; }));
    Button.SetHint("Other");
    EXPECT_EQ(TipText(Button), "Other");
    // Beyond any one code page: the tip shows what the control holds.
    Button.SetHint("Zdjęcia Χιόνι 雪");
    EXPECT_EQ(TipText(Button), "Zdjęcia Χιόνι 雪");
    Image.SetShowHint(false);
    EXPECT_EQ(SendMessageA(Tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    Button.SetParent(nullptr);
    EXPECT_EQ(SendMessageA(Tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST(FormBorderTest, AFixedDialogWithASystemMenuOnlyAndItsClientSize) {
    TScoped<TForm> Form(nullptr);
    Form.SetCaption("Nivora Screensaver Settings");
    Form.SetBorderStyle(bsSingle);
    Form.SetBorderIcons(biSystemMenu);
    Form.SetClientWidth(450);
    Form.SetClientHeight(384);
    Form.SetPosition(poScreenCenter);
    TScoped<TLabel> Bottom(nullptr);
    Bottom.SetParent(&Form);
    Bottom.SetAlign(alBottom);
    Bottom.SetCaption("credits");
    Form.Show();
    const LONG_PTR Style = GetWindowLongPtrA(H(Form), GWL_STYLE);
    EXPECT_EQ(Style & WS_CAPTION, WS_CAPTION);
    EXPECT_NE(Style & WS_SYSMENU, 0);
    EXPECT_EQ(Style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

    RECT Client{};
    GetClientRect(H(Form), &Client);
    EXPECT_EQ(Client.right, 450);
    EXPECT_EQ(Client.bottom, 384);
    EXPECT_EQ(Form.ClientWidth(), 450);
    EXPECT_EQ(Bottom.Top() + Bottom.Height(), 384);
    EXPECT_EQ(Bottom.Width(), 450);

    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    RECT Window{};
    GetWindowRect(H(Form), &Window);
    EXPECT_NEAR(Window.left - Work.left, Work.right - Window.right, 1);
    EXPECT_NEAR(Window.top - Work.top, Work.bottom - Window.bottom, 1);
}
