#include "shell/ClipboardGuard.h"

#include "platform/system/ClipboardTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace nivora;

namespace {

constexpr int BitmapWidth = 3;
constexpr int BitmapHeight = 2;
const uint32_t Pixels[BitmapWidth * BitmapHeight] = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                                     0x00FFFFFF, 0x00123456, 0x00000000};

BITMAPINFO PixelsInfo() {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = BitmapWidth;
    Info.bmiHeader.biHeight = -BitmapHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    return Info;
}

HBITMAP MakeBitmap() {
    HDC Screen = GetDC(nullptr);
    HBITMAP Bitmap = CreateCompatibleBitmap(Screen, BitmapWidth, BitmapHeight);
    BITMAPINFO Info = PixelsInfo();
    SetDIBits(Screen, Bitmap, 0, BitmapHeight, Pixels, &Info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, Screen);
    return Bitmap;
}

std::vector<uint32_t> BitmapPixels(HBITMAP Bitmap) {
    std::vector<uint32_t> Result(BitmapWidth * BitmapHeight);
    HDC Screen = GetDC(nullptr);
    BITMAPINFO Info = PixelsInfo();
    GetDIBits(Screen, Bitmap, 0, BitmapHeight, Result.data(), &Info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, Screen);
    for (uint32_t& P : Result)
        P &= 0x00FFFFFF;
    return Result;
}

HENHMETAFILE MakeMetafile() {
    HDC Dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(Dc, 1, 2, 30, 40);
    return CloseEnhMetaFile(Dc);
}

std::vector<uint8_t> MetafileBits(HENHMETAFILE Metafile) {
    std::vector<uint8_t> Bits(GetEnhMetaFileBits(Metafile, 0, nullptr));
    GetEnhMetaFileBits(Metafile, static_cast<UINT>(Bits.size()), Bits.data());
    return Bits;
}

HGLOBAL Global(const void* Data, size_t Size) {
    HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Size);
    std::memcpy(GlobalLock(Memory), Data, Size);
    GlobalUnlock(Memory);
    return Memory;
}

std::vector<uint8_t> GlobalBytes(HANDLE Memory, size_t Size) {
    const auto* P = static_cast<const uint8_t*>(GlobalLock(Memory));
    std::vector<uint8_t> Bytes(P, P + Size);
    GlobalUnlock(Memory);
    return Bytes;
}

const wchar_t Text[] = L"Snow \u2744 on the clipboard";
const char Html[] = "Version:0.9\r\n<html><body><b>snow</b></body></html>";

// A file list as the shell copies it: its header, then NUL-separated paths and a final NUL.
std::vector<uint8_t> FileList() {
    const char Paths[] = "C:\\winter.bmp\0C:\\snow.bmp\0";
    const DWORD Header[5] = {20, 0, 0, 0, 0}; // offset of the paths, point, non-client, ANSI
    std::vector<uint8_t> Bytes(sizeof Header + sizeof Paths);
    std::memcpy(Bytes.data(), Header, sizeof Header);
    std::memcpy(Bytes.data() + sizeof Header, Paths, sizeof Paths);
    return Bytes;
}

// Another program's window: it copies onto the clipboard through the system's calls.
class ClipboardGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Other = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(Other, nullptr);
        HtmlFormat = RegisterClipboardFormatA("HTML Format");
        ASSERT_TRUE(OpenClipboard(Other));
        EmptyClipboard();
        CloseClipboard();
        // The screenshots here are the saver's.
        Guard.SetSaverSizes({{BitmapWidth, BitmapHeight}});
    }
    void TearDown() override {
        Guard.Settle(std::chrono::milliseconds(10000));
        if (OpenClipboard(Other)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DestroyWindow(Other);
        DeleteEnhMetaFile(Metafile);
    }

    // Text, a bitmap, a page and a file list, as another program would copy them.
    void CopyEverything() {
        ASSERT_TRUE(OpenClipboard(Other));
        EmptyClipboard();
        EXPECT_NE(SetClipboardData(CF_UNICODETEXT, Global(Text, sizeof Text)), nullptr);
        EXPECT_NE(SetClipboardData(CF_BITMAP, MakeBitmap()), nullptr);
        EXPECT_NE(SetClipboardData(HtmlFormat, Global(Html, sizeof Html)), nullptr);
        const auto Files = FileList();
        EXPECT_NE(SetClipboardData(CF_HDROP, Global(Files.data(), Files.size())), nullptr);
        // The clipboard takes the picture it is given; ours stays to compare with.
        EXPECT_NE(SetClipboardData(CF_ENHMETAFILE, CopyEnhMetaFileA(Metafile, nullptr)), nullptr);
        CloseClipboard();
    }

    // What Print Screen leaves.
    void CopyScreenshot() {
        ASSERT_TRUE(OpenClipboard(Other));
        EmptyClipboard();
        EXPECT_NE(SetClipboardData(CF_BITMAP, MakeBitmap()), nullptr);
        CloseClipboard();
    }

    void CopyText(const char* Copied) {
        ASSERT_TRUE(OpenClipboard(Other));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, Global(Copied, std::strlen(Copied) + 1));
        CloseClipboard();
    }

    void ExpectEverything() {
        ASSERT_TRUE(OpenClipboard(Other));
        HANDLE Unicode = GetClipboardData(CF_UNICODETEXT);
        ASSERT_NE(Unicode, nullptr);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(Unicode))), Text);
        GlobalUnlock(Unicode);
        // Put back as its device-independent forms; the system makes the bitmap from them.
        HANDLE Bitmap = GetClipboardData(CF_BITMAP);
        ASSERT_NE(Bitmap, nullptr);
        EXPECT_EQ(BitmapPixels(static_cast<HBITMAP>(Bitmap)),
                  std::vector<uint32_t>(std::begin(Pixels), std::end(Pixels)));
        HANDLE Page = GetClipboardData(HtmlFormat);
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(GlobalBytes(Page, sizeof Html), std::vector<uint8_t>(Html, Html + sizeof Html));
        HANDLE Files = GetClipboardData(CF_HDROP);
        ASSERT_NE(Files, nullptr);
        EXPECT_EQ(GlobalBytes(Files, FileList().size()), FileList());
        HANDLE Picture = GetClipboardData(CF_ENHMETAFILE);
        ASSERT_NE(Picture, nullptr);
        EXPECT_EQ(MetafileBits(static_cast<HENHMETAFILE>(Picture)), MetafileBits(Metafile));
        EXPECT_NE(GetClipboardOwner(), Other);
        CloseClipboard();
    }

    HWND Other = nullptr;
    UINT HtmlFormat = 0;
    HENHMETAFILE Metafile = MakeMetafile();
    // Time enough for any read here: the tests look at what is read, not how soon.
    TClipboardGuard Guard{std::chrono::milliseconds(10000)};
};

} // namespace

TEST_F(ClipboardGuardTest, TextBitmapAndOtherFormatsComeBackOverAScreenshot) {
    CopyEverything();
    Guard.Save();
    CopyScreenshot();
    EXPECT_TRUE(Guard.Restore());
    ExpectEverything();
    EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), TRUE); // the saved text, converted
}

TEST_F(ClipboardGuardTest, UnchangedClipboardIsNotRewritten) {
    CopyEverything();
    const DWORD Sequence = GetClipboardSequenceNumber();
    Guard.Save();
    EXPECT_FALSE(Guard.Restore());
    EXPECT_EQ(GetClipboardSequenceNumber(), Sequence);
    EXPECT_EQ(GetClipboardOwner(), Other);
}

TEST_F(ClipboardGuardTest, RestoresAgainAfterEachChange) {
    CopyEverything();
    Guard.Save();
    for (const char* Round : {"first", "second"}) {
        CopyScreenshot();
        EXPECT_TRUE(Guard.Restore()) << Round;
        ExpectEverything();
    }
}

TEST_F(ClipboardGuardTest, TextCopiedMeanwhileStays) {
    CopyEverything();
    Guard.Save();
    CopyText("copied meanwhile");
    EXPECT_FALSE(Guard.Restore());
    ASSERT_TRUE(OpenClipboard(Other));
    HANDLE Copied = GetClipboardData(CF_TEXT);
    ASSERT_NE(Copied, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(Copied)), "copied meanwhile");
    GlobalUnlock(Copied);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    CloseClipboard();
}

// A program that offers text it renders only when asked, and then stops serving its
// messages: the guard must neither wait for the text nor clear the clipboard under it.
TEST_F(ClipboardGuardTest, OwnerThatDoesNotAnswerIsNotWaitedFor) {
    HANDLE Offered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE Resume = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    struct TContext {
        HANDLE Offered, Resume;
    } Context{Offered, Resume};
    HANDLE Owner = CreateThread(
        nullptr, 0,
        [](LPVOID Param) -> DWORD {
            auto* C = static_cast<TContext*>(Param);
            HWND Window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          nullptr, nullptr);
            if (OpenClipboard(Window)) {
                EmptyClipboard();
                SetClipboardData(CF_TEXT, nullptr); // rendered on request
                CloseClipboard();
            }
            SetEvent(C->Offered);
            WaitForSingleObject(C->Resume, 30000); // hung: no messages served
            DestroyWindow(Window);
            return 0;
        },
        &Context, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(Offered, 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(Guard.Save());
    EXPECT_FALSE(Guard.HasSaved());
    // Had the guard waited on the owner, it would be back only after the owner's 30 s.
    EXPECT_EQ(WaitForSingleObject(Owner, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(Resume);
    WaitForSingleObject(Owner, INFINITE);
    CloseHandle(Owner);
    CloseHandle(Offered);
    CloseHandle(Resume);
}

// Drawn by its owner on request: only the owner can show it, and asking would disturb it.
TEST_F(ClipboardGuardTest, OwnerDrawnFormatIsLeftOut) {
    ASSERT_TRUE(OpenClipboard(Other));
    EmptyClipboard();
    SetClipboardData(HtmlFormat, Global(Html, sizeof Html));
    SetClipboardData(CF_OWNERDISPLAY, nullptr);
    CloseClipboard();
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_OWNERDISPLAY));
    Guard.Save();
    for (const TClipboardFormat& Saved : Guard.SavedFormats())
        EXPECT_NE(Saved.Format, static_cast<uint32_t>(CF_OWNERDISPLAY));
    CopyScreenshot();
    EXPECT_TRUE(Guard.Restore());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_OWNERDISPLAY));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(OpenClipboard(Other));
    HANDLE Page = GetClipboardData(HtmlFormat);
    ASSERT_NE(Page, nullptr);
    EXPECT_EQ(GlobalBytes(Page, sizeof Html), std::vector<uint8_t>(Html, Html + sizeof Html));
    CloseClipboard();
}

// The system's notice of each change reaches the guard: text copied and then covered by a
// screenshot is what comes back.
TEST_F(ClipboardGuardTest, SystemNoticesKeepWhatIsPutBackCurrent) {
    CopyText("before");
    ASSERT_TRUE(Guard.Save());
    uint32_t Noticed = 0;
    Clipboard().SetOnChange([this, &Noticed] {
        Noticed = GetClipboardSequenceNumber();
        Guard.ClipboardChanged();
    });
    const auto Change = [&Noticed](const std::function<void()>& Act) {
        Act();
        const DWORD Sequence = GetClipboardSequenceNumber();
        for (int Wait = 0; Wait < 500 && Noticed != Sequence; ++Wait) {
            MSG Msg;
            while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&Msg);
            Sleep(10);
        }
        return Noticed == Sequence;
    };
    EXPECT_TRUE(Change([this] { CopyText("copied meanwhile"); })) << "no notice of a copy";
    EXPECT_TRUE(Change([this] { CopyScreenshot(); })) << "no notice of a screenshot";
    Clipboard().SetOnChange(nullptr);
    EXPECT_TRUE(Guard.Restore());
    ASSERT_TRUE(OpenClipboard(Other));
    HANDLE Copied = GetClipboardData(CF_TEXT);
    ASSERT_NE(Copied, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(Copied)), "copied meanwhile");
    GlobalUnlock(Copied);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();
}

// The user's own screenshot of a 2560 x 1440 screen: the system offers it as a bitmap and two
// converted forms, which count once, so it is held and comes back over the saver's picture.
TEST_F(ClipboardGuardTest, ALargeScreenshotOfTheUsersIsKeptAndPutBack) {
    constexpr int Width = 2560;
    constexpr int Height = 1440;
    ASSERT_TRUE(OpenClipboard(Other));
    EmptyClipboard();
    HDC Screen = GetDC(nullptr);
    HBITMAP Large = CreateCompatibleBitmap(Screen, Width, Height);
    ReleaseDC(nullptr, Screen);
    ASSERT_NE(Large, nullptr);
    EXPECT_NE(SetClipboardData(CF_BITMAP, Large), nullptr);
    CloseClipboard();
    ASSERT_TRUE(Guard.Save());
    CopyScreenshot();
    EXPECT_TRUE(Guard.Restore());
    ASSERT_TRUE(OpenClipboard(Other));
    BITMAP Info{};
    HANDLE Back = GetClipboardData(CF_BITMAP);
    ASSERT_NE(Back, nullptr);
    ASSERT_EQ(GetObjectA(Back, sizeof Info, &Info), static_cast<int>(sizeof Info));
    EXPECT_EQ(Info.bmWidth, Width);
    EXPECT_EQ(Info.bmHeight, Height);
    CloseClipboard();
}

// Notices still in the queue when the guard restores are taken off it and heard first: a copy
// read in time comes back over a picture whose notice waits; a copy covered before its notice
// was handled was never read, and the content before it does not come back in its stead.
TEST_F(ClipboardGuardTest, NoticesStillQueuedAreHeardBeforeTheRestore) {
    for (const bool CopyHeard : {false, true}) {
        SCOPED_TRACE(CopyHeard ? "the copy heard" : "both queued");
        CopyText("before");
        TClipboardGuard Queued{std::chrono::milliseconds(10000)};
        Queued.SetSaverSizes({{BitmapWidth, BitmapHeight}});
        ASSERT_TRUE(Queued.Save());
        Clipboard().TakeQueuedNotices(); // no one's: nothing listens yet
        Clipboard().SetOnChange([&Queued] { Queued.ClipboardChanged(); });
        CopyText("copied meanwhile");
        if (CopyHeard)
            test::HearQueuedNotices(Clipboard());
        CopyScreenshot();
        Clipboard().SetOnChange(nullptr);
        // As the saver ends: the queued notices heard at once, the reads waited for by Restore.
        Queued.QueuedChangesNoticed(Clipboard().TakeQueuedNotices());
        EXPECT_EQ(Queued.Restore(), CopyHeard);
        ASSERT_TRUE(OpenClipboard(Other));
        HANDLE Copied = GetClipboardData(CF_TEXT);
        if (CopyHeard) {
            ASSERT_NE(Copied, nullptr);
            EXPECT_STREQ(static_cast<const char*>(GlobalLock(Copied)), "copied meanwhile");
            GlobalUnlock(Copied);
        } else {
            EXPECT_EQ(Copied, nullptr);
            EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
        }
        CloseClipboard();
        Queued.Settle(std::chrono::milliseconds(10000));
    }
}
