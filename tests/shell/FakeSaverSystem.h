#pragma once

#include "shell/SaverSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace nivora {

// Answers for the operating system and a record of what the saver asked of it.
class TFakeSaverSystem : public TSaverSystem {
public:
    TFakeSaverSystem() : FPrevious(SetSaverSystem(this)) {}
    ~TFakeSaverSystem() override { SetSaverSystem(FPrevious); }

    uint32_t VersionWord = 0x0A; // NT family
    int32_t CursorCount = 0;
    bool TaskbarShown = true;
    int32_t TaskbarShows = 0;
    TPoint Cursor{683, 400};
    uint32_t Clock = 1000;
    std::vector<bool> RunningFlags;
    TRect Desktop{0, 0, 1366, 768};
    std::vector<int32_t> HotKeys;
    std::optional<bool> PasswordFlag = false;
    TPasswordCheck PasswordAnswer = pcVerified;
    int32_t PasswordDialogs = 0;
    std::function<void()> WhileDialogOpen;
    std::vector<void*> ChangePasswordParents;

    uint32_t Version() override { return VersionWord; }
    void ShowCursor(bool Show) override { CursorCount += Show ? 1 : -1; }
    // The primary monitor's taskbar is TaskbarShown; the others' are SecondaryTaskbars.
    std::vector<bool> SecondaryTaskbars;
    std::vector<void*> Taskbars() override {
        std::vector<void*> All;
        for (std::size_t I = 0; I <= SecondaryTaskbars.size(); ++I)
            All.push_back(TaskbarHandle(I));
        return All;
    }
    bool WindowVisible(void* Window) override {
        return Index(Window) == 0 ? TaskbarShown : SecondaryTaskbars.at(Index(Window) - 1);
    }
    void ShowWindowAsync(void* Window, TShowCommand Command) override {
        const bool Show = Command == swShowNoActivate;
        TaskbarShows += Show ? 1 : 0;
        if (Index(Window) == 0)
            TaskbarShown = Show;
        else
            SecondaryTaskbars.at(Index(Window) - 1) = Show;
    }
    static void* TaskbarHandle(std::size_t Index) {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(0x100 + Index));
    }
    // Who hid each taskbar, as noted on it; the savers that still run.
    std::map<void*, TProcessStamp> HiddenBy;
    TProcessStamp Process{4242, 77};
    std::vector<TProcessStamp> Running{Process};
    std::optional<TProcessStamp> TaskbarHiddenBy(void* Taskbar) override {
        const auto Found = HiddenBy.find(Taskbar);
        return Found == HiddenBy.end() ? std::nullopt : std::optional(Found->second);
    }
    void SetTaskbarHiddenBy(void* Taskbar, const std::optional<TProcessStamp>& Saver) override {
        if (Saver)
            HiddenBy[Taskbar] = *Saver;
        else
            HiddenBy.erase(Taskbar);
    }
    TProcessStamp CurrentProcess() override { return Process; }
    bool ProcessRunning(const TProcessStamp& Other) override {
        return std::find(Running.begin(), Running.end(), Other) != Running.end();
    }
    TPoint CursorPos() override { return Cursor; }
    bool OtherProgramInFront = false;
    bool AnotherProgramInFront() override { return OtherProgramInFront; }
    uint32_t Milliseconds() override { return Clock; }
    void SetScreenSaverRunning(bool Running) override { RunningFlags.push_back(Running); }
    TRect DesktopRect() override { return Desktop; }
    // Nothing: one primary monitor over the whole desktop.
    std::vector<TMonitor> MonitorList;
    std::vector<TMonitor> Monitors() override {
        return MonitorList.empty() ? std::vector<TMonitor>{TMonitor{Desktop, true}} : MonitorList;
    }
    bool HotKeyFree = true;
    bool RegisterHotKey(void*, int32_t Id, THotKey) override {
        HotKeys.push_back(Id);
        return HotKeyFree;
    }
    void UnregisterHotKey(void*, int32_t Id) override { HotKeys.push_back(-Id); }
    std::optional<bool> PasswordInUse() override { return PasswordFlag; }
    TPasswordCheck VerifyScreenSavePassword(void*) override {
        ++PasswordDialogs;
        if (WhileDialogOpen)
            WhileDialogOpen();
        return PasswordAnswer;
    }
    bool ChangeScreenSavePassword(void* Parent) override {
        ChangePasswordParents.push_back(Parent);
        return true;
    }

private:
    static std::size_t Index(void* Window) { return reinterpret_cast<uintptr_t>(Window) - 0x100; }

    TSaverSystem* FPrevious;
};

} // namespace nivora
