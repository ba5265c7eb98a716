// Frames per second of the saver window itself, as /S shows it: the scene stretched over the
// whole surface and the stored number of flakes (700 when none is stored) falling over it.
// Prints the rate and the share of one core the process used meanwhile.
#include "platform/Application.h"
#include "platform/System.h"
#include "platform/Timer.h"
#include "shell/Entry.h"
#include "shell/Unit1.h"

#include <cstdio>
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

    int Frames = 0;
    uint32_t Start = 0;
    double CpuStart = 0;
    Form->Surface1->AfterRender = [&](TObject*) {
        if (Frames++ == 0) { // measure from the first frame on
            Start = TimeGetTime();
            CpuStart = ProcessCpuSeconds();
        }
    };
    auto* Stop = new TTimer(Form);
    Stop->SetInterval(static_cast<uint32_t>(Seconds) * 1000);
    Stop->OnTimer = [&](TObject*) {
        const double Wall = (TimeGetTime() - Start) / 1000.0;
        std::printf("%.1f frames per second, %.0f %% of one core, %dx%d window\n",
                    (Frames - 1) / Wall, 100.0 * (ProcessCpuSeconds() - CpuStart) / Wall,
                    Form->Width(), Form->Height());
        std::fflush(stdout);
        Form->Surface1->SetActive(false);
        Form->Close();
    };
    Application().Run();
    Application().Finalize();
    return 0;
}
