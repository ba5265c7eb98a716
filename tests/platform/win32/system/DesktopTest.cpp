// The desktop's monitors and its top-level windows of a class, as the saver asks for them.
#include "platform/system/Desktop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace nivora;

namespace {

// The test display has one screen: one monitor, the primary, over the whole desktop.
TEST(DesktopTest, OneScreenIsOnePrimaryMonitorOverTheDesktop) {
    const std::vector<TMonitor> List = Monitors();
    ASSERT_EQ(List.size(), 1u);
    EXPECT_TRUE(List[0].Primary);
    EXPECT_EQ(List[0].Bounds, DesktopRect());
    EXPECT_EQ(List[0].Bounds, (TRect{0, 0, ScreenWidth(), ScreenHeight()}));
    EXPECT_EQ(MonitorCount(), 1);
}

TEST(DesktopTest, EveryTopLevelWindowOfAClassIsFound) {
    WNDCLASSA Class{};
    Class.lpfnWndProc = DefWindowProcA;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = "NivoraTestTaskbar";
    ASSERT_NE(RegisterClassA(&Class), 0);
    EXPECT_TRUE(FindWindowsByClass(Class.lpszClassName).empty());
    std::vector<void*> Made;
    for (int I = 0; I < 2; ++I)
        Made.push_back(CreateWindowExA(WS_EX_TOOLWINDOW, Class.lpszClassName, "", WS_POPUP, 0, 0,
                                       10, 10, nullptr, nullptr, Class.hInstance, nullptr));
    // Hidden ones too: a taskbar the saver hid is still one.
    std::vector<void*> Found = FindWindowsByClass(Class.lpszClassName);
    std::sort(Found.begin(), Found.end());
    std::sort(Made.begin(), Made.end());
    EXPECT_EQ(Found, Made);
    for (void* Window : Made)
        DestroyWindow(static_cast<HWND>(Window));
    UnregisterClassA(Class.lpszClassName, Class.hInstance);
}

// A saver that ended is told from a running one, also when its id has been given again.
TEST(DesktopTest, ProcessStampsTellARunningProcessFromAnEndedOne) {
    const TProcessStamp Self = CurrentProcessStamp();
    EXPECT_EQ(Self.Id, GetCurrentProcessId());
    EXPECT_NE(Self.Started, 0u);
    EXPECT_TRUE(ProcessRunning(Self));
    EXPECT_FALSE(ProcessRunning(TProcessStamp{Self.Id, Self.Started + 1})) << "an id given again";

    char Command[] = "cmd.exe /c exit 0";
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Child{};
    ASSERT_TRUE(CreateProcessA(nullptr, Command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &Startup, &Child));
    FILETIME Created, Exited, Kernel, User;
    ASSERT_TRUE(GetProcessTimes(Child.hProcess, &Created, &Exited, &Kernel, &User));
    const TProcessStamp Ended{Child.dwProcessId,
                              (uint64_t{Created.dwHighDateTime} << 32) | Created.dwLowDateTime};
    ASSERT_EQ(WaitForSingleObject(Child.hProcess, 10000), WAIT_OBJECT_0);
    // Still held open here, as a process that holds a handle to it would.
    EXPECT_FALSE(ProcessRunning(Ended));
    CloseHandle(Child.hThread);
    CloseHandle(Child.hProcess);
    EXPECT_FALSE(ProcessRunning(Ended));
}

// The note lives on the window, any program's; it goes with the window.
TEST(DesktopTest, ProcessNoteOnAWindow) {
    HWND Window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(Window, nullptr);
    EXPECT_FALSE(WindowProcessNote(Window, "NivoraTest.Note").has_value());
    const TProcessStamp Stamp{0x12345678u, 0x0123456789ABCDEFull};
    SetWindowProcessNote(Window, "NivoraTest.Note", Stamp);
    EXPECT_EQ(WindowProcessNote(Window, "NivoraTest.Note"), Stamp);
    EXPECT_FALSE(WindowProcessNote(Window, "NivoraTest.Other").has_value());
    SetWindowProcessNote(Window, "NivoraTest.Note", std::nullopt);
    EXPECT_FALSE(WindowProcessNote(Window, "NivoraTest.Note").has_value());
    DestroyWindow(Window);
}

} // namespace
