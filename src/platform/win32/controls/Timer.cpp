#include "platform/controls/ControlsHalf.h"

#include "platform/controls/Application.h"
#include "platform/core/Exceptions.h"

#include <windows.h>

#include <map>

namespace nivora {

namespace {

// All timers tick through one hidden window of the main thread. A tick still queued for a
// timer that is gone finds no entry and is dropped.
class TTimerWindow {
public:
    // Never freed: timers of forms that the application frees at exit still stop here.
    static TTimerWindow& Instance() {
        static TTimerWindow* const Window = new TTimerWindow;
        return *Window;
    }

    uintptr_t Start(TTimer* Timer, uint32_t Interval) {
        if (FWindow == nullptr)
            throw Exception("Not enough timers available");
        const uintptr_t Id = ++FLastId;
        if (SetTimer(FWindow, Id, Interval, nullptr) == 0)
            throw Exception("Not enough timers available");
        FTimers[Id] = Timer;
        return Id;
    }

    void Stop(uintptr_t Id) {
        if (FWindow != nullptr)
            KillTimer(FWindow, Id);
        FTimers.erase(Id);
    }

private:
    TTimerWindow() {
        WNDCLASSA Class{};
        Class.lpfnWndProc = WindowProc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = "NivoraTimerWindow";
        RegisterClassA(&Class);
        FWindow = CreateWindowExA(0, Class.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  Class.hInstance, nullptr);
    }

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
        if (Msg != WM_TIMER)
            return DefWindowProcA(Window, Msg, WParam, LParam);
        auto& Timers = Instance().FTimers;
        const auto It = Timers.find(WParam);
        if (It == Timers.end())
            return 0;
        try {
            It->second->Fire();
        } catch (const std::exception& E) {
            Application().HandleException(E);
        } catch (...) {
            Application().HandleException(Exception("Unknown exception"));
        }
        return 0;
    }

    HWND FWindow = nullptr;
    uintptr_t FLastId = 0;
    std::map<uintptr_t, TTimer*> FTimers;
};

} // namespace

void TTimer::UpdateTimer() {
    StopTimer();
    if (FEnabled && FInterval != 0)
        FTimerId = TTimerWindow::Instance().Start(this, FInterval);
}

void TTimer::StopTimer() {
    if (FTimerId != 0)
        TTimerWindow::Instance().Stop(FTimerId);
    FTimerId = 0;
}

} // namespace nivora
