// The 95/98 family's password check through a library of our own placed where the system's
// would be.
#include "platform/system/Desktop.h"
#include "platform/system/Registry.h"
#include "shell/SaverSystem.h"
#include "shell/SaverWindow.h"

// After our headers: it defines Yield, a name of the sprite engine's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace nivora {
namespace {

// Gives the path of a file in the test program's own directory. The + 1 keeps the separator; if
// there were none, find_last_of would give npos, the sum would wrap to 0 and the bare file name
// would remain.
std::string BesideThisProgram(const std::string& FileName) {
    char Path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, Path, MAX_PATH);
    std::string Directory(Path);
    return Directory.substr(0, Directory.find_last_of("\\/") + 1) + FileName;
}

class SaverPasswordTest : public ::testing::Test {
protected:
    SaverPasswordTest()
        : Target(SystemLibraryPath(SystemDirectory(), "PASSWORD.CPL")),
          Window(CreateWindowA("STATIC", "saver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr)) {}
    ~SaverPasswordTest() override {
        DeleteFileA(Target.c_str());
        DestroyWindow(Window);
    }

    void Place(const char* Variant) {
        // FALSE lets the copy replace a file already at Target.
        ASSERT_TRUE(CopyFileA(BesideThisProgram(Variant).c_str(), Target.c_str(), FALSE))
            << Variant << " -> " << Target;
    }

    const std::string Target;
    HWND Window;
    TSaverSystem System;
};

TEST_F(SaverPasswordTest, TheLibraryDecides) {
    struct {
        const char* Variant; // nullptr: no library
        TSaverSystem::TPasswordCheck Answer;
    } const Cases[] = {
        {"password_verifies.dll", TSaverSystem::pcVerified},
        {"password_refuses.dll", TSaverSystem::pcRefused},
        {"password_no_entry.dll", TSaverSystem::pcNoEntryPoint},
        {nullptr, TSaverSystem::pcNoLibrary},
    };
    for (const auto& Case : Cases) {
        // Clears the place first, so that the nullptr case really meets no library.
        DeleteFileA(Target.c_str());
        if (Case.Variant != nullptr)
            Place(Case.Variant);
        EXPECT_EQ(System.VerifyScreenSavePassword(Window), Case.Answer)
            << (Case.Variant != nullptr ? Case.Variant : "missing");
        // Released after the one call: the file can go at once.
        if (Case.Variant != nullptr) {
            // Windows refuses to delete a library that is still loaded, so a successful delete
            // shows that the check has released it.
            EXPECT_TRUE(DeleteFileA(Target.c_str())) << Case.Variant;
        }
    }
}

// The saver window on the 95/98 family with the desktop asking for a password: the
// library's answer decides whether input ends it.
TEST_F(SaverPasswordTest, SaverEndsOnlyOnAVerifiedPassword) {
    struct TWin9x : TSaverSystem {
        // As GetVersion reports it, the top bit marks the 95/98 family and the low byte is major
        // version 4. VerifyScreenSavePassword is not overridden, so the placed library is really
        // called.
        uint32_t Version() override { return 0x80000004; }
        void ShowCursor(bool) override {}
        std::vector<void*> Taskbars() override { return {}; }
    } System9x;
    TSaverSystem* const Previous = SetSaverSystem(&System9x);
    TRegistry Desktop;
    ASSERT_TRUE(Desktop.OpenKey("\\Control Panel\\desktop", true));
    Desktop.WriteInteger("ScreenSaveUsePassword", 1);
    RunMode = "Full_Screen";
    struct {
        const char* Variant;
        int32_t Closes;
    } const Cases[] = {{"password_refuses.dll", 0}, {"password_verifies.dll", 1}};
    for (const auto& Case : Cases) {
        Place(Case.Variant);
        TScoped<TForm1> Form(nullptr);
        Form.AfterConstruction();
        int32_t Closes = 0;
        // Counts the closes: a refused password must leave the count at 0, a verified one must
        // bring it to exactly 1.
        Form.OnClose = [&Closes](TObject*, TCloseAction&) { ++Closes; };
        Form.FormMouseDown(&Form, mbLeft, 0, 0, 0);
        EXPECT_EQ(Closes, Case.Closes) << Case.Variant;
        Form.Surface1->SetActive(false);
        DeleteFileA(Target.c_str());
    }
    Desktop.WriteInteger("ScreenSaveUsePassword", 0);
    RunMode.clear();
    // System9x is a local, so the previous system goes back before it leaves scope.
    SetSaverSystem(Previous);
}

TEST_F(SaverPasswordTest, LibraryPathHasOneBackslash) {
    EXPECT_EQ(SystemLibraryPath("C:\\windows\\system32", "MPR.DLL"),
              "C:\\windows\\system32\\MPR.DLL");
    EXPECT_EQ(SystemLibraryPath("C:\\", "MPR.DLL"), "C:\\MPR.DLL");
}

} // namespace
} // namespace nivora
