#pragma once

#include "platform/controls/Component.h"
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"
#include "platform/core/Rect.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace nivora {

// What portable code may ask of a message taken from the queue; the OS half sorts them.
enum TMessageKind : uint8_t { mkOther, mkKeyDown, mkSystemCommand, mkHotKey };
// Of a system command: the system asks to start a screensaver or to change the monitor's
// power state; any other command, variants with extra bits included, is scOther.
enum TSystemCommand : uint8_t { scOther, scScreenSave, scMonitorPower };

// The message as the OS gave it: only the platform's OS half reads it.
struct TNativeMsg {
    void* hwnd = nullptr;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t time = 0;
    TPoint pt;
};

// A message as the application takes it from the main thread's queue.
struct TMsg {
    TMessageKind Kind = mkOther;
    TSystemCommand Command = scOther; // of mkSystemCommand
    TNativeMsg Native;
};

// Handled drops the message before it reaches its window. Changes to Msg.Native are what the
// window then receives.
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// The process's one application: its main form, its message loop and its message hook, and
// the place where exceptions escaping event handlers end. Everything here runs on the main
// thread.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Makes the calling thread the main thread.
    void Initialize();
    // Frees every form, as the program's end does; the program's entry calls it before it
    // returns, while everything the forms' handlers use still exists.
    void Finalize();

    // Makes a form owned by the application and runs its OnCreate; the first form made
    // becomes the main form.
    template <class TFormClass> TFormClass* CreateForm() {
        auto* Form = new TFormClass(this);
        if (FMainForm == nullptr)
            SetMainForm(Form);
        Form->AfterConstruction();
        return Form;
    }
    TForm* MainForm() const { return FMainForm; }
    // Also starts a fresh run: Terminated is cleared.
    void SetMainForm(TForm* Value);

    // Shows the main form and runs the message loop until the application is terminated
    // (closing the main form does so). Returns at once without a main form.
    void Run();
    // Handles every message waiting, then returns.
    void ProcessMessages();
    // Handles one message, or waits for one when none is waiting.
    void HandleMessage();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    // Shows E's message in an error box (or hands it to OnException) and returns: the
    // program goes on. The message loop and every window's handling end here.
    void HandleException(const std::exception& E);

    // What a modal form takes from the other windows of the application while it runs.
    struct TTaskWindows {
        std::vector<void*> Disabled;
        void* Active = nullptr;
    };
    // Per OS (ControlsHalf.h): disables the other visible windows while Modal runs;
    // enabling gives them back and activates again the window that was active before.
    TTaskWindows DisableTaskWindows(TForm* Modal);
    void EnableTaskWindows(const TTaskWindows& Windows);

    // Runs for every message taken from the queue, before it is dispatched.
    TMessageEvent OnMessage;
    TExceptionEvent OnException;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Per OS (ControlsHalf.h): takes one message and handles it (OnMessage, then its window); false
    // when none was waiting.
    bool ProcessMessage();
    // Per OS (ControlsHalf.h): waits until a message arrives.
    void Idle();
    // The hook, with its exceptions ending here.
    bool RunMessageHook(TMsg& Msg);

    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

TApplication& Application();

} // namespace nivora
