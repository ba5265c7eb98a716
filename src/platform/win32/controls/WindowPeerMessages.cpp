#include "platform/win32/controls/Win32WindowPeer.h"

#include "platform/controls/Application.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "platform/win32/controls/DialogKeys.h"
#include "platform/win32/controls/Tooltip.h"

namespace nivora {

namespace {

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

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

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

} // namespace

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

LRESULT TWin32WindowPeer::TWinMessage::Default(UINT M, WPARAM W, LPARAM L) const {
    return SystemProc != nullptr ? CallWindowProcW(SystemProc, Window, M, W, L)
                                 : DefWindowProcW(Window, M, W, L);
}

LRESULT TWin32WindowPeer::Dispatch(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    const TWinMessage M{Window, Msg, WParam, LParam, FSystemProc};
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
    if (Msg == WM_NCDESTROY)
        return WindowEnded(M);
    // Each family answers only messages of its own.
    for (const auto Family : {&TWin32WindowPeer::ChildNotice, &TWin32WindowPeer::PaintMessage,
                              &TWin32WindowPeer::MouseMessage, &TWin32WindowPeer::KeyMessage,
                              &TWin32WindowPeer::FormMessage})
        if (const THandled Result = (this->*Family)(M))
            return *Result;
    return M.Default();
}

// What a child control tells its parent: commands, drawing and colour requests go to the
// child's system control; a system scroll bar's scrolling goes to the bar's control.
TWin32WindowPeer::THandled TWin32WindowPeer::ChildNotice(const TWinMessage& M) {
    if (HWND Sender = NoticeSender(M.Msg, M.LParam); Sender != nullptr) {
        TWin32WindowPeer* Child = FromHandle(Sender);
        LRESULT Result = 0;
        if (Child != nullptr && Child->FSystem != nullptr &&
            Child->FSystem->Notice(Sender, M.Msg, M.WParam, M.LParam, Result))
            return Result;
        return std::nullopt;
    }
    if ((M.Msg != WM_HSCROLL && M.Msg != WM_VSCROLL) || M.LParam == 0)
        return std::nullopt;
    TWin32WindowPeer* Bar = FromHandle(reinterpret_cast<HWND>(M.LParam));
    if (Bar == nullptr || Bar->FKind != wkScrollBar || LOWORD(M.WParam) > SB_ENDSCROLL)
        return std::nullopt;
    static_cast<TScrollBar&>(Bar->FControl)
        .ScrollRequest(static_cast<TScrollCode>(LOWORD(M.WParam)), HIWORD(M.WParam));
    return 0;
}

// Painting and the window's place; a system control paints itself.
TWin32WindowPeer::THandled TWin32WindowPeer::PaintMessage(const TWinMessage& M) {
    switch (M.Msg) {
    case WM_PAINT:
        if (M.SystemProc != nullptr)
            return std::nullopt;
        Paint();
        return 0;
    case WM_ERASEBKGND:
        if (M.SystemProc != nullptr)
            return std::nullopt;
        EraseBackground(reinterpret_cast<HDC>(M.WParam));
        return 1;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT Result = M.Default();
        TakeBoundsFromWindow();
        return Result;
    }
    default:
        return std::nullopt;
    }
}

TWin32WindowPeer::THandled TWin32WindowPeer::MouseMessage(const TWinMessage& M) {
    switch (M.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return MouseButton(M, true);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return MouseButton(M, false);
    case WM_MOUSEMOVE:
        return MouseMove(M);
    case WM_MOUSELEAVE: {
        const LRESULT Result = M.Default();
        if (Alive(M.Window))
            FControl.MouseLeave();
        return Result;
    }
    case WM_SETCURSOR:
        return CursorShape(M);
    case WM_MOUSEWHEEL:
        return MouseWheel(M);
    default:
        return std::nullopt;
    }
}

LRESULT TWin32WindowPeer::MouseButton(const TWinMessage& M, bool Down) {
    const LRESULT Result = M.SystemFirst();
    if (!Alive(M.Window))
        return Result;
    const TMouseButton Button = M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONUP   ? mbLeft
                                : M.Msg == WM_RBUTTONDOWN || M.Msg == WM_RBUTTONUP ? mbRight
                                                                                   : mbMiddle;
    if (Down) {
        // A system control takes the capture itself where it wants it.
        if (M.SystemProc == nullptr || GetCapture() == nullptr)
            SetCapture(FHandle);
        FControl.MouseDown(Button, MouseShift(M.WParam), MouseX(M.LParam), MouseY(M.LParam));
    } else {
        if (GetCapture() == FHandle)
            ReleaseCapture();
        FControl.MouseUp(Button, MouseShift(M.WParam), MouseX(M.LParam), MouseY(M.LParam));
    }
    return Result;
}

LRESULT TWin32WindowPeer::MouseMove(const TWinMessage& M) {
    const LRESULT Result = M.SystemFirst();
    if (!Alive(M.Window))
        return Result;
    if (!FControl.MouseInControl()) {
        // The system tells us when the mouse has gone.
        TRACKMOUSEEVENT Track{sizeof Track, TME_LEAVE, M.Window, 0};
        TrackMouseEvent(&Track);
        FControl.MouseEnter();
        if (!Alive(M.Window))
            return Result;
    }
    FControl.MouseMove(MouseShift(M.WParam), MouseX(M.LParam), MouseY(M.LParam));
    return Result;
}

TWin32WindowPeer::THandled TWin32WindowPeer::CursorShape(const TWinMessage& M) {
    // Only for our own client area: a child's request passes through here first.
    if (reinterpret_cast<HWND>(M.WParam) != M.Window || LOWORD(M.LParam) != HTCLIENT)
        return std::nullopt;
    HCURSOR Shape = CursorHandle(FControl.Cursor());
    if (Shape == nullptr)
        return std::nullopt;
    ::SetCursor(Shape);
    return TRUE;
}

TWin32WindowPeer::THandled TWin32WindowPeer::MouseWheel(const TWinMessage& M) {
    const TPoint At{MouseX(M.LParam), MouseY(M.LParam)}; // screen coordinates
    if (FControl.DoMouseWheel(MouseShift(LOWORD(M.WParam)), static_cast<int16_t>(HIWORD(M.WParam)),
                              At))
        return 0;
    return std::nullopt; // the system passes it on to the parent window
}

TWin32WindowPeer::THandled TWin32WindowPeer::KeyMessage(const TWinMessage& M) {
    switch (M.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        auto Key = static_cast<uint16_t>(M.WParam);
        if (M.Msg == WM_KEYDOWN || M.Msg == WM_SYSKEYDOWN)
            FControl.DispatchKeyDown(Key, KeyShift(M.LParam));
        else
            FControl.DispatchKeyUp(Key, KeyShift(M.LParam));
        // A consumed key does not reach the system's handling (Alt+F4, menus).
        return Key == 0 ? 0 : M.Default(M.Msg, Key, M.LParam);
    }
    case WM_CHAR: {
        // A UTF-16 unit. Handlers see ASCII as it is and any other character as one
        // stand-in byte, which a mask refuses like a letter; kept, the character goes on.
        constexpr char NonAscii = '\xA0';
        const bool Ascii = M.WParam < 0x80;
        char Key = Ascii ? static_cast<char>(M.WParam) : NonAscii;
        FControl.DispatchKeyPress(Key);
        if (Key == 0)
            return 0;
        return M.Default(
            M.Msg, Ascii || Key != NonAscii ? static_cast<unsigned char>(Key) : M.WParam, M.LParam);
    }
    default:
        return std::nullopt;
    }
}

// What the system tells a form: activation, closing, another DPI, a hot key, the display.
TWin32WindowPeer::THandled TWin32WindowPeer::FormMessage(const TWinMessage& M) {
    if (FKind != wkForm)
        return std::nullopt;
    switch (M.Msg) {
    case WM_ACTIVATE:
        return Activated(M);
    case WM_CLOSE:
        Form().Close();
        return 0;
    case WM_DPICHANGED:
        if (!Form().Scaled())
            return std::nullopt;
        return DpiChanged(M);
    case WM_HOTKEY:
        if (!Form().OnHotKey)
            return std::nullopt;
        Form().OnHotKey(&FControl, static_cast<int32_t>(M.WParam));
        return 0;
    case WM_DISPLAYCHANGE:
        if (Form().OnDisplayChange) {
            Form().OnDisplayChange(&FControl);
            if (!Alive(M.Window))
                return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

LRESULT TWin32WindowPeer::Activated(const TWinMessage& M) {
    const LRESULT Result = M.Default();
    if (LOWORD(M.WParam) != WA_INACTIVE)
        Form().Activate();
    else
        Form().Deactivate();
    return Result;
}

// Moved to a monitor of another DPI: the form's layout and fonts follow, and the window
// takes the place the system suggests for it.
LRESULT TWin32WindowPeer::DpiChanged(const TWinMessage& M) {
    Form().ScaleTo(HIWORD(M.WParam));
    if (!Alive(M.Window))
        return 0;
    const RECT& Suggested = *reinterpret_cast<const RECT*>(M.LParam);
    SetWindowPos(M.Window, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                 Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// The system ends the window (its parent went first): forget it.
LRESULT TWin32WindowPeer::WindowEnded(const TWinMessage& M) {
    const LRESULT Result = M.Default();
    FCanvasHasWindowDC = false;
    FCanvas.SetHandle(nullptr);
    SetWindowLongPtrA(M.Window, GWLP_USERDATA, 0);
    FHandle = nullptr;
    FSystemProc = nullptr;
    ForgetWindow(M.Window);
    return Result;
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

} // namespace nivora
