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

} // namespace
