#pragma once

#include "shell/SaverSystem.h"

#include <functional>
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
    bool HideTaskbar() override {
        const bool Was = TaskbarShown;
        TaskbarShown = false;
        return Was;
    }
    void ShowTaskbar() override {
        TaskbarShown = true;
        ++TaskbarShows;
    }
    TPoint CursorPos() override { return Cursor; }
    bool OtherProgramInFront = false;
    bool AnotherProgramInFront() override { return OtherProgramInFront; }
    uint32_t Milliseconds() override { return Clock; }
    void SetScreenSaverRunning(bool Running) override { RunningFlags.push_back(Running); }
    TRect DesktopRect() override { return Desktop; }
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
    TSaverSystem* FPrevious;
};

} // namespace nivora
