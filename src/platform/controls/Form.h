#pragma once

#include "platform/controls/Control.h"

#include <cstdint>
#include <functional>

namespace nivora {

// bsSingle: a caption and a thin border; the user cannot size the window.
enum TFormBorderStyle : uint8_t { bsNone, bsSizeable, bsDialog, bsSingle };
// The buttons of the caption; a dialog border shows the system menu only.
using TBorderIcons = uint8_t;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;
enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };
enum TPosition : uint8_t { poDesigned, poScreenCenter };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// A system-wide hot key of the form's window was pressed; Id is the one it was registered with.
using THotKeyEvent = std::function<void(TObject* Sender, int32_t Id)>;

// A top-level window holding controls. It starts hidden; its window is made when it is first
// shown (or its Handle is asked for), with the windows of all its controls.
//
// A form class's constructor runs the form's set-up routine; OnCreate fires from
// AfterConstruction, which the application's CreateForm calls and Show calls at the latest.
// OnDestroy fires before any destructor runs, then its components go.
class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Fires OnCreate, once.
    void AfterConstruction();

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    // False keeps the window out of the taskbar and the task switcher.
    bool ShowInTaskbar() const { return FShowInTaskbar; }
    void SetShowInTaskbar(bool Value);
    // poScreenCenter centres the form on the screen's work area each time it is shown.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    // With Scaled, the description's positions, sizes and fonts are at 96 pixels per inch
    // and the window scales them to its monitor's (ScaleTo).
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // Scales a Scaled form from PixelsPerInch to Value; nothing for an unscaled one.
    void ScaleTo(int32_t Value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    // The form's key handlers run before those of the focused control.
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    // The control that gets the focus when the form is activated.
    TControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TControl* Value);

    // Showing fires OnShow before the window appears; hiding fires OnHide after it is gone.
    void SetVisible(bool Value) override;
    // Shows the form, runs the message loop until ModalResult is set (by a handler, by
    // closing the form, or mrCancel when the application ends), hides it and returns the
    // result. Other windows of the application take no input meanwhile.
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    // Asks OnCloseQuery, then OnClose decides what closing means (caHide by default).
    // Closing the main form ends the application; a modal form ends its loop with mrCancel.
    // caFree is taken as caHide: forms are freed by their owner.
    void Close();
    bool CloseQuery();

    // Called by the window when the system activates or deactivates it.
    virtual void Activate();
    virtual void Deactivate();
    bool Active() const { return FActive; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    THotKeyEvent OnHotKey;
    // The monitors changed: one added, removed, resized or moved.
    TNotifyEvent OnDisplayChange;

protected:
    TWindowKind WindowKind() const override { return wkForm; }
    bool PreviewsKeys() const override { return FKeyPreview; }
    void ChildFocused(TControl* Control) override { SetActiveControl(Control); }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Fires OnDestroy, once, before the form's components go.
    void BeforeDestruction() override;

private:
    // What the end of a modal loop does: the close handlers may still keep the form open.
    void CloseModal();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FShowInTaskbar = true;
    bool FScaled = false;
    int32_t FPixelsPerInch = 96;
    TControl* FActiveControl = nullptr;
    bool FCreated = false;
    bool FModal = false;
    bool FActive = false;
    TModalResult FModalResult = mrNone;
};

} // namespace nivora
