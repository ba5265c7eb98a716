#include "shell/SaverSystem.h"

#include "shell/SettingsRegistry.h"

#include "platform/core/Exceptions.h"
#include "platform/system/Desktop.h"
#include "platform/system/Registry.h"
#include "platform/system/System.h"
#include "platform/system/SystemLibrary.h"

#include <algorithm>

namespace nivora {

namespace {

constexpr char TaskbarClass[] = "Shell_TrayWnd";
// The taskbars of monitors other than the primary, one for each.
constexpr char SecondaryTaskbarClass[] = "Shell_SecondaryTrayWnd";
// Kept on the taskbar window itself: it goes when the shell makes its taskbars anew, and no
// stored setting or key of ours holds it.
constexpr char HiddenByNote[] = "NivoraSaver.HiddenBy";
constexpr char PasswordLibrary[] = "PASSWORD.CPL";
constexpr char ChangePasswordLibrary[] = "MPR.DLL";

TSaverSystem* Current = nullptr;

} // namespace

uint32_t TSaverSystem::Version() {
    return SystemVersion();
}

void TSaverSystem::ShowCursor(bool Show) {
    nivora::ShowCursor(Show);
}

std::vector<void*> TSaverSystem::Taskbars() {
    std::vector<void*> Found;
    if (void* Primary = FindWindowByClass(TaskbarClass))
        Found.push_back(Primary);
    for (void* Secondary : FindWindowsByClass(SecondaryTaskbarClass))
        Found.push_back(Secondary);
    return Found;
}

bool TSaverSystem::WindowVisible(void* Window) {
    return nivora::WindowVisible(Window);
}

void TSaverSystem::ShowWindowAsync(void* Window, TShowCommand Command) {
    nivora::ShowWindowAsync(Window, Command);
}

std::vector<void*> TSaverSystem::HideTaskbars() {
    std::vector<void*> Hidden;
    for (void* Taskbar : Taskbars())
        if (WindowVisible(Taskbar)) {
            // Noted first: killed in between, the next start still shows it.
            SetTaskbarHiddenBy(Taskbar, CurrentProcess());
            ShowWindowAsync(Taskbar, swHide);
            Hidden.push_back(Taskbar);
        }
    return Hidden;
}

void TSaverSystem::ShowTaskbars(const std::vector<void*>& Hidden) {
    // A handle the shell let go since may by now be another program's window. Late, from a
    // busy shell, an activating show would take the focus from whatever the user has in
    // front by then.
    for (void* Taskbar : Taskbars())
        if (std::find(Hidden.begin(), Hidden.end(), Taskbar) != Hidden.end()) {
            ShowWindowAsync(Taskbar, swShowNoActivate);
            SetTaskbarHiddenBy(Taskbar, std::nullopt);
        }
}

void TSaverSystem::ShowTaskbarsOfEndedSavers() {
    for (void* Taskbar : Taskbars()) {
        const std::optional<TProcessStamp> Saver = TaskbarHiddenBy(Taskbar);
        if (!Saver || ProcessRunning(*Saver))
            continue;
        ShowWindowAsync(Taskbar, swShowNoActivate);
        SetTaskbarHiddenBy(Taskbar, std::nullopt);
    }
}

std::optional<TProcessStamp> TSaverSystem::TaskbarHiddenBy(void* Taskbar) {
    return WindowProcessNote(Taskbar, HiddenByNote);
}

void TSaverSystem::SetTaskbarHiddenBy(void* Taskbar, const std::optional<TProcessStamp>& Saver) {
    SetWindowProcessNote(Taskbar, HiddenByNote, Saver);
}

TProcessStamp TSaverSystem::CurrentProcess() {
    return CurrentProcessStamp();
}

bool TSaverSystem::ProcessRunning(const TProcessStamp& Process) {
    return nivora::ProcessRunning(Process);
}

bool TSaverSystem::AnotherProgramInFront() {
    return nivora::AnotherProgramInFront();
}

TPoint TSaverSystem::CursorPos() {
    return nivora::CursorPos();
}

uint32_t TSaverSystem::Milliseconds() {
    return TimeGetTime();
}

void TSaverSystem::SetScreenSaverRunning(bool Running) {
    nivora::SetScreenSaverRunning(Running);
}

TRect TSaverSystem::DesktopRect() {
    return nivora::DesktopRect();
}

std::vector<TMonitor> TSaverSystem::Monitors() {
    return nivora::Monitors();
}

bool TSaverSystem::RegisterHotKey(void* Window, int32_t Id, THotKey Key) {
    return nivora::RegisterHotKey(Window, Id, Key);
}

void TSaverSystem::UnregisterHotKey(void* Window, int32_t Id) {
    nivora::UnregisterHotKey(Window, Id);
}

std::string TSaverSystem::SystemDirectory() {
    return nivora::SystemDirectory();
}

std::optional<bool> TSaverSystem::PasswordInUse() {
    TRegistry Registry;
    if (!Registry.OpenKeyReadOnly(DesktopKey))
        return std::nullopt;
    try {
        return Registry.ReadInteger(ScreenSaveUsePasswordIdent) != 0;
    } catch (const ERegistryException&) {
        return std::nullopt; // missing, or not a number
    }
}

TSaverSystem::TPasswordCheck TSaverSystem::VerifyScreenSavePassword(void* Window) {
    const TSystemLibrary Library(SystemLibraryPath(SystemDirectory(), PasswordLibrary));
    if (!Library.Loaded())
        return pcNoLibrary;
    void* Verify = Library.Proc("VerifyScreenSavePwd");
    if (Verify == nullptr)
        return pcNoEntryPoint;
    return CallVerifyScreenSavePwd(Verify, Window) ? pcVerified : pcRefused;
}

bool TSaverSystem::ChangeScreenSavePassword(void* Parent) {
    const TSystemLibrary Library(SystemLibraryPath(SystemDirectory(), ChangePasswordLibrary));
    void* Change = Library.Proc("PwdChangePasswordA");
    if (Change == nullptr)
        return false;
    CallPwdChangePassword(Change, "SCRSAVE", Parent);
    return true;
}

TSaverSystem& SaverSystem() {
    // Never destroyed: forms freed late in the program's end still reach it.
    static TSaverSystem* const Platform = new TSaverSystem;
    return Current != nullptr ? *Current : *Platform;
}

TSaverSystem* SetSaverSystem(TSaverSystem* Value) {
    TSaverSystem* Previous = Current;
    Current = Value;
    return Previous;
}

std::string SystemLibraryPath(const std::string& Directory, const std::string& FileName) {
    if (!Directory.empty() && Directory.back() == '\\')
        return Directory + FileName;
    return Directory + "\\" + FileName;
}

} // namespace nivora
