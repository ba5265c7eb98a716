/*
 * Checks the picture dialog on two levels. In the first tests a hook takes the place of the
 * system's call, notes the structure it is given and plays a pick, a cancel or a failure. The
 * later tests open the system's real dialog; Execute blocks until that closes, so a timer started
 * beforehand answers it from inside the dialog's own message loop. Names are UTF-8 on the dialog
 * class's side and wide on the system's, and a folder name in several scripts shows that nothing
 * is lost between them.
 */
#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/OpenPictureDialog.h"
#include "platform/win32/controls/OpenFileNameHook.h"
#include "platform/win32/controls/PicturePreview.h"
#include "platform/win32/core/WideText.h"

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using namespace nivora;

namespace {

class OpenPictureDialogWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Dialog.SetTitle("Select Background Bitmap");
        Dialog.SetFilter("Bitmaps (*.bmp)|*.bmp");
        Dialog.SetDefaultExt("bmp");
    }
    // The hook outlives the test that sets it and refers to that test's local variables. Left in
    // place, it would also keep the later tests from reaching the real dialog.
    void TearDown() override { SetGetOpenFileNameHook(nullptr); }

    TScoped<TOpenPictureDialog> Dialog{nullptr};
};

// What the dialog's set-up showed the system, kept past the call.
struct TSeen {
    DWORD Flags = 0;
    std::string Filter;
    std::string Title;
    std::string DefExt;
    std::string File;
    DWORD MaxFile = 0;
};

// Text fields of the structure may be null, which counts as empty.
std::string Utf8(const wchar_t* Text) {
    return Text != nullptr ? Narrow(Text, std::wcslen(Text)) : std::string();
}

TSeen Copy(const OPENFILENAMEW& Ofn) {
    TSeen S;
    S.Flags = Ofn.Flags;
    // The filter is a run of zero-terminated strings closed by an empty one. Each step jumps over
    // a string and its terminator, so the two parts of the bitmap filter come out as "Bitmaps
    // (*.bmp)|*.bmp|".
    for (const wchar_t* P = Ofn.lpstrFilter; P != nullptr && *P != L'\0'; P += std::wcslen(P) + 1)
        S.Filter += Utf8(P) + "|";
    S.Title = Utf8(Ofn.lpstrTitle);
    S.DefExt = Utf8(Ofn.lpstrDefExt);
    S.File = Utf8(Ofn.lpstrFile);
    S.MaxFile = Ofn.nMaxFile;
    return S;
}

// A folder name no single-byte code page holds: Polish, Greek and Japanese.
const char UnicodeFolder[] = "Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA";

} // namespace

TEST_F(OpenPictureDialogWindowTest, TheSystemGetsTheSetUpAndThePickIsTheFileName) {
    const std::string Old = std::string("C:\\") + UnicodeFolder + "\\old.bmp";
    const std::string Picked = std::string("C:\\") + UnicodeFolder + "\\winter.bmp";
    Dialog.SetFileName(Old);
    std::vector<TSeen> Seen;
    SetGetOpenFileNameHook([&](OPENFILENAMEW& Ofn, DWORD& Error) {
        Seen.push_back(Copy(Ofn));
        // The answer goes into the caller's own buffer, as the system would write it, and replaces
        // the old name that was passed in there.
        std::wcscpy(Ofn.lpstrFile, Widen(Picked).c_str());
        Error = 0;
        return TRUE;
    });
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.FileName(), Picked);
    ASSERT_EQ(Seen.size(), 1u);
    const DWORD Wanted = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING |
                         OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    EXPECT_EQ(Seen[0].Flags & Wanted, Wanted);
    // Multiple selection would change what the buffer holds from one path to a folder with several
    // names. The template comes as a handle, so the flag for a named resource must be off.
    EXPECT_EQ(Seen[0].Flags & (OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE), 0u);
    EXPECT_EQ(Seen[0].Filter, "Bitmaps (*.bmp)|*.bmp|");
    EXPECT_EQ(Seen[0].Title, "Select Background Bitmap");
    EXPECT_EQ(Seen[0].DefExt, "bmp");
    EXPECT_EQ(Seen[0].File, Old);
    EXPECT_GE(Seen[0].MaxFile, static_cast<DWORD>(MAX_PATH));
}

TEST_F(OpenPictureDialogWindowTest, ACancelKeepsTheNameAndAFailureTriesAgainWithoutPreview) {
    Dialog.SetFileName("C:\\old.bmp");
    std::vector<DWORD> Flags;
    SetGetOpenFileNameHook([&](OPENFILENAMEW& Ofn, DWORD& Error) {
        Flags.push_back(Ofn.Flags);
        // FALSE with an error of 0 is how the system reports a cancel; any other code means the
        // dialog failed.
        Error = 0;
        return FALSE;
    });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(Flags.size(), 1u) << "a cancel is the user's answer";
    EXPECT_EQ(Dialog.FileName(), "C:\\old.bmp");

    Flags.clear();
    SetGetOpenFileNameHook([&](OPENFILENAMEW& Ofn, DWORD& Error) {
        Flags.push_back(Ofn.Flags);
        // Fails only while the preview's hook is asked for, so the second attempt succeeds just if
        // it has dropped the hook.
        if ((Ofn.Flags & OFN_ENABLEHOOK) != 0) {
            Error = CDERR_LOADRESFAILURE;
            return FALSE;
        }
        std::wcscpy(Ofn.lpstrFile, L"C:\\plain.bmp");
        Error = 0;
        return TRUE;
    });
    EXPECT_TRUE(Dialog.Execute());
    // Stops the test here if there was no second call, since Flags[1] would not exist.
    ASSERT_EQ(Flags.size(), 2u);
    EXPECT_EQ(Flags[1] & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE), 0u);
    EXPECT_EQ(Dialog.FileName(), "C:\\plain.bmp");
}

namespace {

// Stands in for the user at the real dialog: a timer of the main thread, which the dialog's
// own loop dispatches, finds the dialog, notes its preview and answers.
struct TUser {
    std::string Type; // the name to pick, or empty to cancel
    bool SawDialog = false;
    bool SawPreview = false;
};
// A timer callback gets no pointer of its own, so Answer finds its user here. It must be set
// before the timer starts, and the user must live until the timer is killed.
TUser* User = nullptr;

BOOL CALLBACK FindFileDialog(HWND Window, LPARAM Found) {
    char ClassName[16] = {};
    char Title[64] = {};
    GetClassNameA(Window, ClassName, sizeof ClassName);
    GetWindowTextA(Window, Title, sizeof Title);
    // Any standard dialog has this class, so the title set by the fixture must match too. The
    // visibility test holds the answer back until the dialog is on screen.
    if (IsWindowVisible(Window) && std::strcmp(ClassName, "#32770") == 0 &&
        std::strcmp(Title, "Select Background Bitmap") == 0) {
        *reinterpret_cast<HWND*>(Found) = Window;
        return FALSE;
    }
    return TRUE;
}

// Child enumeration also goes through nested windows, so the preview is found at any depth. The
// static control's type is a number within the style, not a single bit, hence the mask and the
// full comparison.
BOOL CALLBACK FindPreview(HWND Window, LPARAM Found) {
    if (GetDlgCtrlID(Window) == TPicturePreview::AreaId &&
        (GetWindowLongPtrA(Window, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) {
        *reinterpret_cast<bool*>(Found) = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR Timer, DWORD) {
    HWND Found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&Found));
    if (Found == nullptr)
        return;
    // The timer ticks until the dialog is found, then stops before answering, so that there is
    // only one answer.
    KillTimer(nullptr, Timer);
    User->SawDialog = true;
    EnumChildWindows(Found, FindPreview, reinterpret_cast<LPARAM>(&User->SawPreview));
    if (User->Type.empty()) {
        // Posted, not sent, so the dialog closes from its own loop after this callback has
        // returned.
        PostMessageA(Found, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const std::wstring Type = Widen(User->Type);
    // The name field is an edit or a combo box depending on the dialog's style, so the text is set
    // under both identifiers.
    for (const int Id : {edt1, cmb13})
        SendMessageW(Found, CDM_SETCONTROLTEXT, Id, reinterpret_cast<LPARAM>(Type.c_str()));
    PostMessageA(Found, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(Found, IDOK)));
}

} // namespace

TEST_F(OpenPictureDialogWindowTest, TheSystemsDialogShowsThePreviewAndCancels) {
    TUser Canceller;
    User = &Canceller;
    Dialog.SetFileName("keep.bmp");
    // Must come before Execute, which does not return until the dialog is answered. With no window
    // given, the system picks the timer's identifier and hands it to Answer.
    SetTimer(nullptr, 0, 20, Answer);
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_TRUE(Canceller.SawDialog);
    EXPECT_TRUE(Canceller.SawPreview);
    EXPECT_EQ(Dialog.FileName(), "keep.bmp");
}

// In a folder whose name the system code page cannot hold.
TEST_F(OpenPictureDialogWindowTest, TheSystemsDialogGivesThePickedPath) {
    wchar_t Temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, Temp);
    // The temporary path already ends in a backslash, so the folder name follows directly.
    const std::string Folder = Utf8(Temp) + UnicodeFolder;
    const std::string Path = Folder + "\\nivora-pick.bmp";
    CreateDirectoryW(Widen(Folder).c_str(), nullptr);
    // An empty file is enough to be picked. It is opened without sharing, so the handle has to be
    // closed before the dialog can read the file.
    CloseHandle(
        CreateFileW(Widen(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    TUser Picker;
    Picker.Type = Path;
    User = &Picker;
    SetTimer(nullptr, 0, 20, Answer);
    const bool Picked = Dialog.Execute();
    // The file goes first, because only an empty folder can be removed.
    DeleteFileW(Widen(Path).c_str());
    RemoveDirectoryW(Widen(Folder).c_str());
    EXPECT_TRUE(Picked);
    // Case is ignored, as Windows file names do not depend on it and the dialog may spell the path
    // differently.
    EXPECT_EQ(_wcsicmp(Widen(Dialog.FileName()).c_str(), Widen(Path).c_str()), 0)
        << Dialog.FileName();
}
