#pragma once

#include "platform/controls/Form.h"
#include "platform/controls/Timer.h"
#include "platform/system/System.h"
#include "sprites/SpriteSurface.h"

#include <cstdio>
#include <memory>

namespace nivora {

// Counts Surface's frames from the first on; after Seconds prints the frame rate and the
// share of one core the process used meanwhile, stops the surface and closes Form.
inline void MeasureFrames(TForm* Form, TSpriteSurface* Surface, int Seconds) {
    struct TCount {
        int Frames = 0;
        uint32_t Start = 0;
        double CpuStart = 0;
    };
    auto Count = std::make_shared<TCount>();
    Surface->AfterRender = [Count](TObject*) {
        if (Count->Frames++ == 0) {
            Count->Start = TimeGetTime();
            Count->CpuStart = ProcessCpuSeconds();
        }
    };
    auto* Stop = new TTimer(Form);
    Stop->SetInterval(static_cast<uint32_t>(Seconds) * 1000);
    Stop->OnTimer = [Count, Form, Surface](TObject*) {
        const double Wall = (TimeGetTime() - Count->Start) / 1000.0;
        std::printf("%.1f frames per second, %.0f %% of one core\n", (Count->Frames - 1) / Wall,
                    100.0 * (ProcessCpuSeconds() - Count->CpuStart) / Wall);
        std::fflush(stdout);
        Surface->SetActive(false);
        Form->Close();
    };
}

} // namespace nivora
