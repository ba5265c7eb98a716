#include "platform/controls/Form.h"

#include "platform/controls/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"

namespace nivora {

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
    StoreVisible(false);
    SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
    DestroyHandle();
}

void TForm::BeforeDestruction() {
    if (OnDestroy) {
        // Nothing may leave a destructor; the application shows what went wrong.
        try {
            OnDestroy(this);
        } catch (const std::exception& E) {
            Application().HandleException(E);
        }
    }
    TControl::BeforeDestruction();
}

void TForm::AfterConstruction() {
    if (FCreated)
        return;
    FCreated = true;
    if (OnCreate)
        OnCreate(this);
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    PropertiesChanged();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons)
        return;
    FBorderIcons = Value;
    PropertiesChanged();
}

void TForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle)
        return;
    FFormStyle = Value;
    PropertiesChanged();
}

void TForm::SetShowInTaskbar(bool Value) {
    if (Value == FShowInTaskbar)
        return;
    FShowInTaskbar = Value;
    PropertiesChanged();
}

void TForm::ScaleTo(int32_t Value) {
    if (!FScaled || Value <= 0 || Value == FPixelsPerInch)
        return;
    ChangeScale(Value, FPixelsPerInch);
    FPixelsPerInch = Value;
}

void TForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState)
        return;
    FWindowState = Value;
    PropertiesChanged();
}

void TForm::SetActiveControl(TControl* Value) {
    if (Value == FActiveControl)
        return;
    if (FActiveControl != nullptr)
        RemoveFreeNotification(FActiveControl);
    FActiveControl = Value;
    if (Value != nullptr) {
        FreeNotification(Value);
        if (Active() && Value->HandleAllocated() && !Value->Focused())
            Value->SetFocus();
    }
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
    TControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActiveControl)
        FActiveControl = nullptr;
}

void TForm::SetVisible(bool Value) {
    if (Value == Visible())
        return;
    if (Value) {
        AfterConstruction();
        HandleNeeded();
        if (OnShow)
            OnShow(this);
        TControl::SetVisible(true);
    } else {
        TControl::SetVisible(false);
        if (OnHide)
            OnHide(this);
    }
}

TModalResult TForm::ShowModal() {
    if (Visible() || FModal)
        throw Exception("Cannot make a visible window modal");
    FModalResult = mrNone;
    FModal = true;
    TApplication& App = Application();
    const TApplication::TTaskWindows Disabled = App.DisableTaskWindows(this);
    const TScopeExit Restore([&] {
        App.EnableTaskWindows(Disabled);
        FModal = false;
        Hide();
    });
    Show();
    do {
        if (FModalResult == mrNone)
            App.HandleMessage();
        if (App.Terminated())
            FModalResult = mrCancel;
        if (FModalResult != mrNone)
            CloseModal();
    } while (FModalResult == mrNone);
    return FModalResult;
}

void TForm::CloseModal() {
    TCloseAction Action = caNone;
    if (CloseQuery()) {
        Action = caHide;
        if (OnClose)
            OnClose(this, Action);
    }
    if (Action == caNone)
        FModalResult = mrNone;
}

bool TForm::CloseQuery() {
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    if (OnClose)
        OnClose(this, Action);
    if (Action == caNone)
        return;
    if (Application().MainForm() == this)
        Application().Terminate();
    else if (Action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Hide();
}

void TForm::Activate() {
    FActive = true;
    if (FActiveControl != nullptr && FActiveControl->HandleAllocated())
        FActiveControl->SetFocus();
    if (OnActivate)
        OnActivate(this);
}

void TForm::Deactivate() {
    FActive = false;
    if (OnDeactivate)
        OnDeactivate(this);
}

} // namespace nivora
