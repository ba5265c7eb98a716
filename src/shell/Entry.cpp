#include "shell/Entry.h"

#include "platform/controls/Application.h"
#include "platform/system/Desktop.h"
#include "platform/system/System.h"
#include "shell/SaverSystem.h"
#include "shell/SaverWindow.h"
#include "shell/SettingsDialog.h"

namespace nivora {

namespace {

std::string UpperCase(std::string Text) {
    for (char& C : Text)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return Text;
}

bool IsSwitch(const std::string& Argument, char Letter) {
    return Argument == std::string{'/', Letter} || Argument == std::string{'-', Letter} ||
           Argument == std::string{Letter};
}

} // namespace

TRunModeChoice ChooseRunMode(const std::string& FirstArgument) {
    const std::string Argument = UpperCase(FirstArgument);
    if (IsSwitch(Argument, 'P'))
        return rmPreview;
    if (IsSwitch(Argument, 'S'))
        return rmFullScreen;
    if (IsSwitch(Argument, 'A'))
        return rmPasswordChange;
    return rmSettings;
}

void EnterConfigurationMode() {
    RunMode = RunModeConfiguration;
}

void EnterFullScreenMode() {
    RunMode = RunModeFullScreen;
}

namespace {

void RunChosenMode(TRunModeChoice Mode, const std::string& Second) {
    switch (Mode) {
    case rmSettings:
        // One dialog at a time: a second one would overwrite what the first saves.
        if (!ClaimInstance("NivoraScreensaver.Settings")) {
            BringWindowToFront(SettingsCaption);
            break;
        }
        EnterConfigurationMode();
        Application().Initialize();
        Application().CreateForm<TForm2>();
        Application().Run();
        break;
    case rmPreview:
        // Before the window is made: its creation leaves Print Screen and the clipboard alone
        // in this mode.
        RunMode = RunModePreview;
        Application().Initialize();
        EnterPreviewMode(*Application().CreateForm<TForm1>(), Second);
        break;
    case rmFullScreen:
        // The system may start the saver again while it runs: the one on the screen stays.
        if (!ClaimInstance("NivoraScreensaver.Saver"))
            break;
        // The form brings the taskbar back as it is freed, however the saver ends.
        EnterFullScreenMode();
        Application().Initialize();
        Application().CreateForm<TForm1>();
        Application().Run();
        break;
    case rmPasswordChange:
        ChangePassword(Second);
        break;
    }
}

} // namespace

int32_t RunScreensaver(const std::vector<std::string>& Arguments) {
    const std::string First = Arguments.empty() ? std::string() : Arguments[0];
    const std::string Second = Arguments.size() > 1 ? Arguments[1] : std::string();
    int32_t ExitCode = 0;
    try {
        // A saver that was killed or crashed could not show the taskbars it hid.
        SaverSystem().ShowTaskbarsOfEndedSavers();
        RunChosenMode(ChooseRunMode(First), Second);
    } catch (const std::exception& E) {
        // What escapes a mode ends the program, told to the user first.
        ShowErrorBox(E.what());
        ExitCode = 1;
    }
    Application().Finalize();
    return ExitCode;
}

} // namespace nivora
