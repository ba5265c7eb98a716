#include "platform/win32/graphics/GdiCanvas.h"

#include "platform/controls/Application.h"
#include "platform/controls/ControlsHalf.h"
#include "platform/controls/Form.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/win32/controls/DialogKeys.h"
#include "platform/win32/controls/SystemControl.h"
#include "platform/win32/controls/Tooltip.h"
#include "platform/win32/core/WideText.h"
#include "platform/win32/system/MonitorDpi.h"

namespace nivora {

namespace {

constexpr wchar_t ControlClassName[] = L"NivoraControl";
// The window procedure of a system control we subclassed, for its messages after its peer
// let go of it.
constexpr char SystemProcProp[] = "NivoraSystemProc";

TShiftState KeyShift(LPARAM LParam) {
    TShiftState Shift = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        Shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        Shift |= ssCtrl;
    if ((HIWORD(LParam) & KF_ALTDOWN) != 0)
        Shift |= ssAlt;
    return Shift;
}

TShiftState MouseShift(WPARAM WParam) {
    TShiftState Shift = 0;
    if ((WParam & MK_SHIFT) != 0)
        Shift |= ssShift;
    if ((WParam & MK_CONTROL) != 0)
        Shift |= ssCtrl;
    if ((WParam & MK_LBUTTON) != 0)
        Shift |= ssLeft;
    if ((WParam & MK_RBUTTON) != 0)
        Shift |= ssRight;
    if ((WParam & MK_MBUTTON) != 0)
        Shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0)
        Shift |= ssAlt;
    return Shift;
}

// Client coordinates are signed: a captured mouse may be left of or above the window.
int32_t MouseX(LPARAM LParam) {
    return static_cast<int16_t>(LOWORD(LParam));
}
int32_t MouseY(LPARAM LParam) {
    return static_cast<int16_t>(HIWORD(LParam));
}

DWORD FormStyleBits(const TForm& Form) {
    DWORD Icons = 0;
    if ((Form.BorderIcons() & biSystemMenu) != 0)
        Icons |= WS_SYSMENU;
    if ((Form.BorderIcons() & biMinimize) != 0)
        Icons |= WS_MINIMIZEBOX;
    if ((Form.BorderIcons() & biMaximize) != 0)
        Icons |= WS_MAXIMIZEBOX;
    switch (Form.BorderStyle()) {
    case bsNone:
        return WS_POPUP | WS_CLIPCHILDREN;
    case bsDialog:
        return WS_POPUP | WS_CAPTION | WS_DLGFRAME | WS_CLIPCHILDREN | (Icons & WS_SYSMENU);
    case bsSingle:
        return WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN | Icons;
    case bsSizeable:
        break;
    }
    return WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN | Icons;
}

void CenterOnWorkArea(TForm& Form) {
    RECT Work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0);
    Form.SetBounds(Work.left + (Work.right - Work.left - Form.Width()) / 2,
                   Work.top + (Work.bottom - Work.top - Form.Height()) / 2, Form.Width(),
                   Form.Height());
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI of the monitor a form is about to appear on: a centred one on the work area's.
int NewFormDpi(const TForm& Form) {
    if (Form.Position() == poScreenCenter)
        return MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const RECT Where{Form.Left(), Form.Top(), Form.Left() + Form.Width(),
                     Form.Top() + Form.Height()};
    return MonitorDpi(MonitorFromRect(&Where, MONITOR_DEFAULTTONEAREST));
}

HCURSOR CursorHandle(TCursor Cursor) {
    int Id = 0;
    switch (Cursor) {
    case crArrow:
        Id = 32512;
        break;
    case crIBeam:
        Id = 32513;
        break;
    case crHourGlass:
        Id = 32514;
        break;
    case crCross:
        Id = 32515;
        break;
    case crNo:
        Id = 32648;
        break;
    case crHandPoint:
        Id = 32649;
        break;
    default:
        return nullptr;
    }
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(Id));
}

// The window that sent its parent a notice: a control's command, drawing or colour request.
HWND NoticeSender(UINT Msg, LPARAM LParam) {
    switch (Msg) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(LParam);
    case WM_DRAWITEM: {
        const auto* Item = reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
        return Item->CtlType != ODT_MENU ? Item->hwndItem : nullptr;
    }
    default:
        return nullptr;
    }
}

// What we attached to a window, taken off as it ends.
void ForgetWindow(HWND Window) {
    RemovePropA(Window, SystemProcProp);
    ForgetDialogKeys(Window);
    ForgetHintWindow(Window);
}

DWORD FormExStyleBits(const TForm& Form) {
    DWORD ExStyle = Form.BorderStyle() == bsDialog ? WS_EX_DLGMODALFRAME : 0;
    if (Form.FormStyle() == fsStayOnTop)
        ExStyle |= WS_EX_TOPMOST;
    if (!Form.ShowInTaskbar())
        ExStyle |= WS_EX_TOOLWINDOW;
    return ExStyle;
}

int ShowCommand(const TForm& Form) {
    switch (Form.WindowState()) {
    case wsMaximized:
        return SW_SHOWMAXIMIZED;
    case wsMinimized:
        return SW_SHOWMINIMIZED;
    case wsNormal:
        break;
    }
    return SW_SHOWNORMAL;
}

// The window behind one control: our own window class for forms and painted controls, the
// system's scroll bar for scroll bars, and for edits and buttons the system's class,
// subclassed, with a TSystemControl for what is particular to it. Messages come back to the
// control through Dispatch.
class TWin32WindowPeer : public IWindowPeer {
public:
    TWin32WindowPeer(TControl& Control, TWindowKind Kind) : FControl(Control), FKind(Kind) {}
    ~TWin32WindowPeer() override { DestroyHandle(); }

    bool HandleAllocated() const override { return FHandle != nullptr; }
    void* Handle() const override { return FHandle; }
    void CreateHandle() override;
    void DestroyHandle() override;
    void BoundsChanged() override;
    void ParentChanged() override;
    void VisibleChanged() override;
    void PropertiesChanged() override;
    TRect ClientRect() const override;
    void Invalidate() override;
    void Update() override;
    void SetFocus() override;
    bool Focused() const override;
    TCanvas* Canvas() override;

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

private:
    static TWin32WindowPeer* FromHandle(HWND Window);
    static void RegisterControlClass();
    // Still the peer of Window: a handler may have ended either.
    bool Alive(HWND Window) const { return FromHandle(Window) == this; }
    LRESULT Dispatch(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    void Paint();
    void EraseBackground(HDC DC);
    void TakeBoundsFromWindow();
    void ReleaseCanvas();
    void ReflectForm(TForm& Form);
    void ReflectScrollBar(TScrollBar& Bar);
    TForm& Form() { return static_cast<TForm&>(FControl); }

    TControl& FControl;
    const TWindowKind FKind;
    HWND FHandle = nullptr;
    // Keeps its brush, pen and font from one paint to the next, as the control's canvas.
    TGdiCanvas FCanvas;
    bool FCanvasHasWindowDC = false;
    std::unique_ptr<TSystemControl> FSystem;
    WNDPROC FSystemProc = nullptr;
};

void TWin32WindowPeer::RegisterControlClass() {
    static const bool Registered = [] {
        WNDCLASSW Class{};
        // A private device context: the window canvas can keep it for the window's life.
        Class.style = CS_OWNDC;
        Class.lpfnWndProc = WindowProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
        Class.lpszClassName = ControlClassName;
        return RegisterClassW(&Class) != 0;
    }();
    if (!Registered)
        throw Exception("Error creating window class");
}

void TWin32WindowPeer::CreateHandle() {
    if (FHandle != nullptr)
        return;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND ParentWindow = nullptr;
    std::wstring ClassName = ControlClassName;
    if (FKind == wkForm) {
        TForm& F = Form();
        Style = FormStyleBits(F);
        ExStyle = FormExStyleBits(F);
        F.ScaleTo(NewFormDpi(F));
        if (F.Position() == poScreenCenter)
            CenterOnWorkArea(F);
    } else {
        if (FControl.Parent() == nullptr || !FControl.Parent()->HandleAllocated())
            return;
        ParentWindow = static_cast<HWND>(FControl.Parent()->Handle());
        Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        if (FControl.Visible())
            Style |= WS_VISIBLE;
        if (FKind == wkScrollBar) {
            ClassName = L"SCROLLBAR";
            Style |= static_cast<TScrollBar&>(FControl).Kind() == sbVertical ? SBS_VERT : SBS_HORZ;
        } else {
            if (FSystem == nullptr)
                FSystem = MakeSystemControl(FControl);
            if (FSystem != nullptr) {
                ClassName = Widen(FSystem->ClassName());
                Style = WS_CHILD | WS_CLIPSIBLINGS | (Style & WS_VISIBLE) | FSystem->Style();
                ExStyle = FSystem->ExStyle();
            }
        }
    }
    if (!FControl.Enabled())
        Style |= WS_DISABLED;
    const bool OwnClass = FKind != wkScrollBar && FSystem == nullptr;
    if (OwnClass)
        RegisterControlClass();

    // Unicode windows: captions and typed text outside the system code page stay whole.
    HWND Window = CreateWindowExW(ExStyle, ClassName.c_str(), Widen(FControl.Caption()).c_str(),
                                  Style, FControl.Left(), FControl.Top(), FControl.Width(),
                                  FControl.Height(), ParentWindow, nullptr,
                                  GetModuleHandleW(nullptr), OwnClass ? this : nullptr);
    if (Window == nullptr) {
        FHandle = nullptr;
        throw Exception("Error creating window");
    }
    if (!OwnClass) {
        SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        FHandle = Window;
    }
    if (FKind == wkScrollBar)
        ReflectScrollBar(static_cast<TScrollBar&>(FControl));
    // The system may have put it on another monitor than the one we asked it for.
    if (FKind == wkForm)
        Form().ScaleTo(WindowDpi(Window));
    if (FSystem != nullptr) {
        // Its messages come to us first; what we do not handle goes on to the system's class.
        FSystemProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));
        SetPropA(Window, SystemProcProp, reinterpret_cast<HANDLE>(FSystemProc));
        FSystem->Reflect(Window);
        EnableDialogKeys(Window);
    }
    if (FKind != wkScrollBar)
        UpdateHint(Window, FControl.Hint(), FControl.ShowHint());
    // A form made again while visible (a new border, say) shows again.
    if (FKind == wkForm && FControl.Visible())
        VisibleChanged();
}

void TWin32WindowPeer::DestroyHandle() {
    if (FHandle == nullptr)
        return;
    HWND Window = FHandle;
    ReleaseCanvas();
    RemoveHint(Window);
    // The control may be half destroyed: nothing of the window's end goes back to it.
    SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
    FHandle = nullptr;
    DestroyWindow(Window);
}

void TWin32WindowPeer::ReleaseCanvas() {
    if (FCanvasHasWindowDC && FHandle != nullptr)
        ReleaseDC(FHandle, FCanvas.Handle());
    FCanvasHasWindowDC = false;
    FCanvas.SetHandle(nullptr);
}

void TWin32WindowPeer::BoundsChanged() {
    if (FHandle == nullptr)
        return;
    SetWindowPos(FHandle, nullptr, FControl.Left(), FControl.Top(), FControl.Width(),
                 FControl.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32WindowPeer::ParentChanged() {
    if (FHandle == nullptr || FControl.Parent() == nullptr)
        return;
    // The tip belongs to the old top-level window's tooltip.
    RemoveHint(FHandle);
    ::SetParent(FHandle, static_cast<HWND>(FControl.Parent()->Handle()));
    BoundsChanged();
    if (FSystem != nullptr)
        EnableDialogKeys(FHandle);
    UpdateHint(FHandle, FControl.Hint(), FControl.ShowHint());
}

void TWin32WindowPeer::VisibleChanged() {
    if (FHandle == nullptr)
        return;
    if (FKind == wkForm) {
        if (FControl.Visible() && Form().Position() == poScreenCenter)
            CenterOnWorkArea(Form());
        ShowWindow(FHandle, FControl.Visible() ? ShowCommand(Form()) : SW_HIDE);
    } else
        ShowWindow(FHandle, FControl.Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWin32WindowPeer::PropertiesChanged() {
    if (FHandle == nullptr)
        return;
    EnableWindow(FHandle, FControl.Enabled() ? TRUE : FALSE);
    if (FKind == wkScrollBar) {
        ReflectScrollBar(static_cast<TScrollBar&>(FControl));
        return;
    }
    if (FSystem != nullptr)
        FSystem->Reflect(FHandle);
    else
        SetWindowTextW(FHandle, Widen(FControl.Caption()).c_str());
    if (FKind == wkForm)
        ReflectForm(Form());
    UpdateHint(FHandle, FControl.Hint(), FControl.ShowHint());
    InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32WindowPeer::ReflectForm(TForm& F) {
    constexpr DWORD Frame = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_DLGFRAME;
    const DWORD Style = static_cast<DWORD>(GetWindowLongPtrA(FHandle, GWL_STYLE));
    const DWORD Wanted = FormStyleBits(F);
    if ((Style & Frame) != (Wanted & Frame)) {
        SetWindowLongPtrA(FHandle, GWL_STYLE, (Style & ~Frame) | (Wanted & Frame));
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const DWORD ExStyle = static_cast<DWORD>(GetWindowLongPtrA(FHandle, GWL_EXSTYLE));
    if (((ExStyle & WS_EX_TOOLWINDOW) != 0) != !F.ShowInTaskbar())
        SetWindowLongPtrA(FHandle, GWL_EXSTYLE, ExStyle ^ WS_EX_TOOLWINDOW);
    const bool Topmost = (GetWindowLongPtrA(FHandle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (Topmost != (F.FormStyle() == fsStayOnTop))
        SetWindowPos(FHandle, Topmost ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (F.Visible()) {
        const TWindowState Now = IsZoomed(FHandle)   ? wsMaximized
                                 : IsIconic(FHandle) ? wsMinimized
                                                     : wsNormal;
        if (Now != F.WindowState())
            ShowWindow(FHandle, F.WindowState() == wsMaximized   ? SW_MAXIMIZE
                                : F.WindowState() == wsMinimized ? SW_MINIMIZE
                                                                 : SW_RESTORE);
    }
}

void TWin32WindowPeer::ReflectScrollBar(TScrollBar& Bar) {
    SCROLLINFO Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = SIF_RANGE | SIF_POS;
    Info.nMin = Bar.Min();
    Info.nMax = Bar.Max();
    Info.nPos = Bar.Position();
    SetScrollInfo(FHandle, SB_CTL, &Info, TRUE);
    EnableWindow(FHandle, Bar.Enabled() ? TRUE : FALSE);
}

TRect TWin32WindowPeer::ClientRect() const {
    RECT R{};
    if (FHandle != nullptr)
        GetClientRect(FHandle, &R);
    return TRect{R.left, R.top, R.right, R.bottom};
}

void TWin32WindowPeer::Invalidate() {
    if (FHandle != nullptr)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TWin32WindowPeer::Update() {
    if (FHandle != nullptr)
        UpdateWindow(FHandle);
}

void TWin32WindowPeer::SetFocus() {
    if (FHandle != nullptr)
        ::SetFocus(FHandle);
}

bool TWin32WindowPeer::Focused() const {
    return FHandle != nullptr && GetFocus() == FHandle;
}

TCanvas* TWin32WindowPeer::Canvas() {
    if (FHandle == nullptr)
        return nullptr;
    if (FCanvas.Handle() == nullptr) {
        FCanvas.SetHandle(GetDC(FHandle));
        FCanvasHasWindowDC = true;
    }
    return &FCanvas;
}

TWin32WindowPeer* TWin32WindowPeer::FromHandle(HWND Window) {
    auto* Peer = reinterpret_cast<TWin32WindowPeer*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    // Only windows made here carry a peer that knows them.
    return Peer != nullptr && Peer->FHandle == Window ? Peer : nullptr;
}

LRESULT CALLBACK TWin32WindowPeer::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_NCCREATE) {
        auto* Creating = static_cast<TWin32WindowPeer*>(
            reinterpret_cast<const CREATESTRUCTW*>(LParam)->lpCreateParams);
        SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Creating));
        Creating->FHandle = Window;
    }
    TWin32WindowPeer* Peer = FromHandle(Window);
    if (Peer == nullptr) {
        auto SystemProc = reinterpret_cast<WNDPROC>(GetPropA(Window, SystemProcProp));
        const LRESULT Result = SystemProc != nullptr
                                   ? CallWindowProcW(SystemProc, Window, Msg, WParam, LParam)
                                   : DefWindowProcW(Window, Msg, WParam, LParam);
        if (Msg == WM_NCDESTROY)
            ForgetWindow(Window);
        return Result;
    }
    // No exception may unwind into the system's code that called us.
    try {
        return Peer->Dispatch(Window, Msg, WParam, LParam);
    } catch (const std::exception& E) {
        Application().HandleException(E);
    } catch (...) {
        Application().HandleException(Exception("Unknown exception"));
    }
    return 0;
}

LRESULT TWin32WindowPeer::Dispatch(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    // A handler may have ended the window already.
    const WNDPROC SystemProc = FSystemProc;
    const auto Default = [Window, SystemProc](UINT M, WPARAM W, LPARAM L) {
        return SystemProc != nullptr ? CallWindowProcW(SystemProc, Window, M, W, L)
                                     : DefWindowProcW(Window, M, W, L);
    };
    // The system's control does its part of the mouse first, as it would unsubclassed.
    const auto SystemFirst = [&] {
        return SystemProc != nullptr ? Default(Msg, WParam, LParam) : 0;
    };
    if (FSystem != nullptr) {
        LRESULT Result = 0;
        if (FSystem->Message(Window, Msg, WParam, LParam, Result))
            return Result;
    }
    TMessage Message{{Msg, WParam, static_cast<int64_t>(LParam)}, 0};
    if (FControl.WindowMessage(Message))
        return static_cast<LRESULT>(Message.Result);
    if (Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK)
        RelayHintMouse(Window, Msg, WParam, LParam);

    if (HWND Sender = NoticeSender(Msg, LParam); Sender != nullptr) {
        TWin32WindowPeer* Child = FromHandle(Sender);
        LRESULT Result = 0;
        if (Child != nullptr && Child->FSystem != nullptr &&
            Child->FSystem->Notice(Sender, Msg, WParam, LParam, Result))
            return Result;
    }

    switch (Msg) {
    case WM_PAINT:
        if (SystemProc != nullptr)
            break;
        Paint();
        return 0;
    case WM_ERASEBKGND:
        if (SystemProc != nullptr)
            break;
        EraseBackground(reinterpret_cast<HDC>(WParam));
        return 1;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT Result = Default(Msg, WParam, LParam);
        TakeBoundsFromWindow();
        return Result;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const LRESULT Result = SystemFirst();
        if (!Alive(Window))
            return Result;
        // A system control takes the capture itself where it wants it.
        if (SystemProc == nullptr || GetCapture() == nullptr)
            SetCapture(FHandle);
        FControl.MouseDown(Msg == WM_LBUTTONDOWN   ? mbLeft
                           : Msg == WM_RBUTTONDOWN ? mbRight
                                                   : mbMiddle,
                           MouseShift(WParam), MouseX(LParam), MouseY(LParam));
        return Result;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const LRESULT Result = SystemFirst();
        if (!Alive(Window))
            return Result;
        if (GetCapture() == FHandle)
            ReleaseCapture();
        FControl.MouseUp(Msg == WM_LBUTTONUP   ? mbLeft
                         : Msg == WM_RBUTTONUP ? mbRight
                                               : mbMiddle,
                         MouseShift(WParam), MouseX(LParam), MouseY(LParam));
        return Result;
    }
    case WM_MOUSEMOVE: {
        const LRESULT Result = SystemFirst();
        if (!Alive(Window))
            return Result;
        if (!FControl.MouseInControl()) {
            // The system tells us when the mouse has gone.
            TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, Window, 0};
            TrackMouseEvent(&Track);
            FControl.MouseEnter();
            if (!Alive(Window))
                return Result;
        }
        FControl.MouseMove(MouseShift(WParam), MouseX(LParam), MouseY(LParam));
        return Result;
    }
    case WM_MOUSELEAVE: {
        const LRESULT Result = Default(Msg, WParam, LParam);
        if (Alive(Window))
            FControl.MouseLeave();
        return Result;
    }
    case WM_SETCURSOR:
        // Only for our own client area: a child's request passes through here first.
        if (reinterpret_cast<HWND>(WParam) == Window && LOWORD(LParam) == HTCLIENT) {
            if (HCURSOR Shape = CursorHandle(FControl.Cursor()); Shape != nullptr) {
                ::SetCursor(Shape);
                return TRUE;
            }
        }
        break;
    case WM_MOUSEWHEEL: {
        const TPoint At{MouseX(LParam), MouseY(LParam)}; // screen coordinates
        if (FControl.DoMouseWheel(MouseShift(LOWORD(WParam)), static_cast<int16_t>(HIWORD(WParam)),
                                  At))
            return 0;
        break; // the system passes it on to the parent window
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        auto Key = static_cast<uint16_t>(WParam);
        if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN)
            FControl.DispatchKeyDown(Key, KeyShift(LParam));
        else
            FControl.DispatchKeyUp(Key, KeyShift(LParam));
        // A consumed key does not reach the system's handling (Alt+F4, menus).
        return Key == 0 ? 0 : Default(Msg, Key, LParam);
    }
    case WM_CHAR: {
        // A UTF-16 unit. Handlers see ASCII as it is and any other character as one
        // stand-in byte, which a mask refuses like a letter; kept, the character goes on.
        constexpr char NonAscii = '\xA0';
        const bool Ascii = WParam < 0x80;
        char Key = Ascii ? static_cast<char>(WParam) : NonAscii;
        FControl.DispatchKeyPress(Key);
        if (Key == 0)
            return 0;
        return Default(Msg, Ascii || Key != NonAscii ? static_cast<unsigned char>(Key) : WParam,
                       LParam);
    }
    case WM_ACTIVATE:
        if (FKind == wkForm) {
            const LRESULT Result = Default(Msg, WParam, LParam);
            if (LOWORD(WParam) != WA_INACTIVE)
                Form().Activate();
            else
                Form().Deactivate();
            return Result;
        }
        break;
    case WM_CLOSE:
        if (FKind == wkForm) {
            Form().Close();
            return 0;
        }
        break;
    case WM_DPICHANGED:
        // Moved to a monitor of another DPI: the form's layout and fonts follow, and the
        // window takes the place the system suggests for it.
        if (FKind == wkForm && Form().Scaled()) {
            Form().ScaleTo(HIWORD(WParam));
            if (!Alive(Window))
                return 0;
            const RECT& Suggested = *reinterpret_cast<const RECT*>(LParam);
            SetWindowPos(Window, nullptr, Suggested.left, Suggested.top,
                         Suggested.right - Suggested.left, Suggested.bottom - Suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        break;
    case WM_HOTKEY:
        if (FKind == wkForm && Form().OnHotKey) {
            Form().OnHotKey(&FControl, static_cast<int32_t>(WParam));
            return 0;
        }
        break;
    case WM_DISPLAYCHANGE:
        if (FKind == wkForm && Form().OnDisplayChange) {
            Form().OnDisplayChange(&FControl);
            if (!Alive(Window))
                return 0;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The system's scroll bar tells its parent; the bar's control decides.
        if (LParam != 0) {
            TWin32WindowPeer* Bar = FromHandle(reinterpret_cast<HWND>(LParam));
            if (Bar != nullptr && Bar->FKind == wkScrollBar && LOWORD(WParam) <= SB_ENDSCROLL) {
                static_cast<TScrollBar&>(Bar->FControl)
                    .ScrollRequest(static_cast<TScrollCode>(LOWORD(WParam)), HIWORD(WParam));
                return 0;
            }
        }
        break;
    case WM_NCDESTROY: {
        // The system ends the window (its parent went first): forget it.
        const LRESULT Result = Default(Msg, WParam, LParam);
        FCanvasHasWindowDC = false;
        FCanvas.SetHandle(nullptr);
        SetWindowLongPtrA(Window, GWLP_USERDATA, 0);
        FHandle = nullptr;
        FSystemProc = nullptr;
        ForgetWindow(Window);
        return Result;
    }
    default:
        break;
    }
    return Default(Msg, WParam, LParam);
}

void TWin32WindowPeer::Paint() {
    // The window is validated and the canvas handed back however Paint ends.
    struct TPaintScope {
        HWND Window;
        TGdiCanvas& Canvas;
        HDC Previous;
        PAINTSTRUCT PS{};
        TPaintScope(HWND W, TGdiCanvas& C) : Window(W), Canvas(C), Previous(C.Handle()) {
            Canvas.SetHandle(BeginPaint(Window, &PS));
        }
        ~TPaintScope() {
            Canvas.SetHandle(Previous);
            EndPaint(Window, &PS);
        }
    } Scope(FHandle, FCanvas);
    if (Scope.PS.hdc != nullptr)
        FControl.PaintWith(FCanvas);
}

void TWin32WindowPeer::EraseBackground(HDC DC) {
    if (FControl.Opaque())
        return;
    RECT Client{};
    GetClientRect(FHandle, &Client);
    HBRUSH Brush = CreateSolidBrush(ColorToRGB(FControl.Color()));
    ::FillRect(DC, &Client, Brush);
    DeleteObject(Brush);
}

void TWin32WindowPeer::TakeBoundsFromWindow() {
    if (FHandle == nullptr || IsIconic(FHandle))
        return;
    RECT R{};
    GetWindowRect(FHandle, &R);
    if (FKind != wkForm)
        MapWindowPoints(HWND_DESKTOP, GetParent(FHandle), reinterpret_cast<POINT*>(&R), 2);
    if (R.left != FControl.Left() || R.top != FControl.Top() ||
        R.right - R.left != FControl.Width() || R.bottom - R.top != FControl.Height())
        FControl.WindowBoundsChanged(R.left, R.top, R.right - R.left, R.bottom - R.top);
}

} // namespace

std::unique_ptr<IWindowPeer> CreateWindowPeer(TControl& Control, TWindowKind Kind) {
    return std::make_unique<TWin32WindowPeer>(Control, Kind);
}

} // namespace nivora
