#include "platform/controls/Application.h"

#include "platform/system/System.h"
#include "platform/threads/Synchronize.h"

namespace nivora {

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Finalize() {
    OnMessage = nullptr;
    DestroyComponents();
    FMainForm = nullptr;
}

TApplication& Application() {
    static TScoped<TApplication> Instance;
    return Instance;
}

void TApplication::Initialize() {
    InitMainThread();
}

void TApplication::SetMainForm(TForm* Value) {
    if (FMainForm != nullptr && FMainForm->Owner() != this)
        RemoveFreeNotification(FMainForm);
    FMainForm = Value;
    FTerminated = false;
    // Forms of other owners may go at any time.
    if (Value != nullptr && Value->Owner() != this)
        FreeNotification(Value);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

void TApplication::Run() {
    if (FMainForm == nullptr)
        return;
    try {
        FMainForm->Show();
    } catch (const std::exception& E) {
        HandleException(E);
    }
    // A program whose main window never appeared could be neither seen nor ended.
    if (FMainForm == nullptr || !FMainForm->Visible())
        FTerminated = true;
    while (!FTerminated)
        HandleMessage();
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (!ProcessMessage())
        Idle();
}

bool TApplication::RunMessageHook(TMsg& Msg) {
    bool Handled = false;
    if (OnMessage) {
        try {
            OnMessage(Msg, Handled);
        } catch (const std::exception& E) {
            HandleException(E);
        }
    }
    return Handled;
}

void TApplication::HandleException(const std::exception& E) {
    try {
        if (OnException)
            OnException(this, E);
        else
            ShowErrorBox(E.what());
    } catch (...) {
        // Nowhere left to report to; the loop must go on.
    }
}

} // namespace nivora
