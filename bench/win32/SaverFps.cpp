// Frames per second of the saver window itself, as /S shows it: the scene stretched over the
// whole surface and the stored number of flakes (700 when none is stored) falling over it.
// Prints the rate and the share of one core the process used meanwhile.
#include "FrameMeter.h"
#include "platform/controls/Application.h"
#include "shell/Entry.h"
#include "shell/SaverWindow.h"

#include <cstdlib>

using namespace nivora;

int main(int Argc, char** Argv) {
    const int Seconds = Argc > 1 ? std::atoi(Argv[1]) : 5;
    EnterFullScreenMode();
    Application().Initialize();
    auto* Form = Application().CreateForm<TForm1>();
    // Input must not end the measurement; only the timer below does.
    Form->OnKeyDown = nullptr;
    Form->OnMouseMove = nullptr;
    Form->Surface1->OnMouseMove = nullptr;

    MeasureFrames(Form, Form->Surface1, Seconds);
    Application().Run();
    Application().Finalize();
    return 0;
}
