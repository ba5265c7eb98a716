#include "platform/win32/controls/PicturePreview.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"
#include "platform/win32/core/WideText.h"
#include "platform/win32/graphics/DibHeader.h"

#include <dlgs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace nivora {

namespace {

// A dialog template is a run of 16-bit words; each item starts on a 32-bit boundary.
class TTemplateWriter {
public:
    void Word(WORD W) { FWords.push_back(W); }
    void Dword(DWORD D) {
        Word(LOWORD(D));
        Word(HIWORD(D));
    }
    void Align() {
        if (FWords.size() % 2 != 0)
            Word(0);
    }
    // A static control; no title, no creation data.
    void Static(DWORD Style, short X, short Y, short CX, short CY, WORD Id) {
        Align();
        Dword(WS_CHILD | Style);
        Dword(0);
        for (const short V : {X, Y, CX, CY})
            Word(static_cast<WORD>(V));
        Word(Id);
        Word(0xFFFF);
        Word(0x0082);
        Word(0);
        Word(0);
    }
    const std::vector<WORD>& Words() const { return FWords; }

private:
    std::vector<WORD> FWords;
};

// In dialog units. The standard controls go into stc32's place, which is as high as the
// child, so the dialog only grows to the right, where the area is.
constexpr short AreaLeft = 14;
constexpr short AreaSize = 80;
constexpr short ChildWidth = AreaLeft + AreaSize + 6;
constexpr short ChildHeight = AreaSize + 10;

HGLOBAL MakeTemplate() {
    TTemplateWriter T;
    T.Dword(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL);
    T.Dword(0);
    T.Word(2);
    for (const short V : {short{0}, short{0}, ChildWidth, ChildHeight})
        T.Word(static_cast<WORD>(V));
    T.Word(0); // no menu
    T.Word(0); // the standard class
    T.Word(0); // no title
    T.Static(0, 0, 0, 10, ChildHeight, stc32);
    T.Static(WS_VISIBLE | SS_OWNERDRAW, AreaLeft, 4, AreaSize, AreaSize, TPicturePreview::AreaId);
    const std::size_t Bytes = T.Words().size() * sizeof(WORD);
    // Fixed memory: its handle is its address, which is what the dialog reads.
    HGLOBAL Memory = GlobalAlloc(GMEM_FIXED, Bytes);
    if (Memory != nullptr)
        std::memcpy(Memory, T.Words().data(), Bytes);
    return Memory;
}

// Until the area is known; about its size on a screen of 96 DPI.
constexpr int DefaultRoom = 120;
// The sunken edge Draw puts round the picture, a side.
constexpr int EdgeWidth = 2;
constexpr UINT_PTR LoadTimer = 1;
constexpr UINT LoadCheckDelay = 50;

// A DIB section of the fitted picture, which is small; nullptr when none can be made.
HBITMAP MakeSection(const TBitmap& Picture) {
    TDibHeader Info;
    if (!MakeDibHeader(Info, Picture.PixelFormat(), Picture.Width(), Picture.Height(),
                       Picture.HasPalette() ? &Picture.Palette() : nullptr))
        return nullptr;
    void* Bits = nullptr;
    HBITMAP Section =
        CreateDIBSection(nullptr, AsBitmapInfo(Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
    // Both are bottom-up with rows padded to 4 bytes.
    if (Section != nullptr)
        std::memcpy(Bits, Picture.Bits(), Picture.ImageSize());
    return Section;
}

} // namespace

TPicturePreview::TPicturePreview() : FTemplate(MakeTemplate()) {}

TPicturePreview::~TPicturePreview() {
    SetPicture(nullptr);
    if (FTemplate != nullptr)
        GlobalFree(FTemplate);
}

bool TPicturePreview::Attach(OPENFILENAMEW& Ofn) {
    if (FTemplate == nullptr)
        return false;
    Ofn.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    Ofn.hInstance = static_cast<HINSTANCE>(FTemplate);
    Ofn.lpfnHook = HookProc;
    Ofn.lCustData = reinterpret_cast<LPARAM>(this);
    return true;
}

UINT_PTR CALLBACK TPicturePreview::HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_INITDIALOG) {
        auto* Self = reinterpret_cast<TPicturePreview*>(
            reinterpret_cast<const OPENFILENAMEW*>(LParam)->lCustData);
        SetWindowLongPtrA(Dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(Self));
        Self->FDialog = Dialog;
        Self->FArea = GetDlgItem(Dialog, AreaId);
        return TRUE;
    }
    auto* Self = reinterpret_cast<TPicturePreview*>(GetWindowLongPtrA(Dialog, DWLP_USER));
    if (Self == nullptr)
        return FALSE;
    if (Msg == WM_NOTIFY &&
        reinterpret_cast<const NMHDR*>(LParam)->code == static_cast<UINT>(CDN_SELCHANGE)) {
        Self->Select(GetParent(Dialog));
    } else if (Msg == WM_TIMER && WParam == LoadTimer) {
        Self->CheckLoad(GetTickCount());
        return TRUE;
    } else if (Msg == WM_DRAWITEM && WParam == AreaId) {
        Self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam));
        return TRUE;
    }
    return FALSE;
}

void TPicturePreview::Select(HWND FileDialog) {
    wchar_t Path[32768] = {};
    if (SendMessageW(FileDialog, CDM_GETFILEPATH, sizeof Path / sizeof Path[0],
                     reinterpret_cast<LPARAM>(Path)) > 0)
        Show(NarrowUntilNul(Path, sizeof Path / sizeof Path[0]));
    else
        Show({});
}

void TPicturePreview::Show(const std::string& Path) {
    FLoad.reset();
    SetPicture(nullptr);
    if (Path.empty())
        return;
    try {
        // Loaded as the saver loads it, so that the preview shows what the saver will: the
        // same colours, and nothing that is no disk file is read. Fitted on the worker: the
        // whole picture is freed there.
        FLoad = std::make_unique<TBitmapLoad>(
            Path, DecodePictureFile, FOpen,
            [Room = Room()](TBitmap& Loaded) { Loaded.Exchange(*FitPicture(Loaded, Room)); });
    } catch (const std::exception&) {
        return;
    }
    FLoadStarted = GetTickCount();
    if (FDialog != nullptr)
        SetTimer(FDialog, LoadTimer, LoadCheckDelay, nullptr);
}

void TPicturePreview::CheckLoad(DWORD Now) {
    if (!FLoad)
        return;
    if (FLoad->Ended()) {
        try {
            SetPicture(MakeSection(*FLoad->Take()));
        } catch (const std::exception&) {
        }
        FLoad.reset();
    } else if (Now - FLoadStarted >= static_cast<DWORD>(FileReadLimit.count())) {
        FLoad.reset();
    }
    if (!FLoad && FDialog != nullptr)
        KillTimer(FDialog, LoadTimer);
}

void TPicturePreview::SetPicture(HBITMAP Picture) {
    if (FPicture != nullptr)
        DeleteObject(FPicture);
    FPicture = Picture;
    if (FArea != nullptr)
        InvalidateRect(FArea, nullptr, TRUE);
}

int TPicturePreview::Room() const {
    RECT Area{0, 0, DefaultRoom + 2 * EdgeWidth, DefaultRoom + 2 * EdgeWidth};
    if (FArea != nullptr)
        GetClientRect(FArea, &Area);
    return std::max(1, static_cast<int>(std::min(Area.right - Area.left, Area.bottom - Area.top)) -
                           2 * EdgeWidth);
}

void TPicturePreview::Draw(const DRAWITEMSTRUCT& Item) const {
    RECT Area = Item.rcItem;
    FillRect(Item.hDC, &Area, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(Item.hDC, &Area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    BITMAP Info{};
    if (FPicture == nullptr || GetObjectA(FPicture, sizeof Info, &Info) == 0 || Info.bmWidth <= 0 ||
        Info.bmHeight == 0)
        return;
    // Fitted when it was loaded: centred as it is, cut to the area should that have shrunk.
    const int W = std::min<int>(Info.bmWidth, Area.right - Area.left);
    const int H = std::min<int>(std::abs(Info.bmHeight), Area.bottom - Area.top);
    const int X = Area.left + (Area.right - Area.left - W) / 2;
    const int Y = Area.top + (Area.bottom - Area.top - H) / 2;
    HDC Source = CreateCompatibleDC(Item.hDC);
    const HGDIOBJ Old = SelectObject(Source, FPicture);
    BitBlt(Item.hDC, X, Y, W, H, Source, 0, 0, SRCCOPY);
    SelectObject(Source, Old);
    DeleteDC(Source);
}

} // namespace nivora
