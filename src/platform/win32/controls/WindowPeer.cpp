#include "platform/controls/ControlsHalf.h"

#include "platform/controls/ScrollBar.h"
#include "platform/core/Exceptions.h"
#include "platform/win32/controls/DialogKeys.h"
#include "platform/win32/controls/Tooltip.h"
#include "platform/win32/controls/Win32WindowPeer.h"
#include "platform/win32/core/WideText.h"
#include "platform/win32/system/MonitorDpi.h"

namespace nivora {

namespace {

constexpr wchar_t ControlClassName[] = L"NivoraControl";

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

// The DPI of the monitor a form is about to appear on: a centred one on the work area's.
int NewFormDpi(const TForm& Form) {
    if (Form.Position() == poScreenCenter)
        return MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const RECT Where{Form.Left(), Form.Top(), Form.Left() + Form.Width(),
                     Form.Top() + Form.Height()};
    return MonitorDpi(MonitorFromRect(&Where, MONITOR_DEFAULTTONEAREST));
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

} // namespace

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

std::unique_ptr<IWindowPeer> CreateWindowPeer(TControl& Control, TWindowKind Kind) {
    return std::make_unique<TWin32WindowPeer>(Control, Kind);
}

} // namespace nivora
