#pragma once

#include "module/ModuleDisplay.h"
#include "module/x11/X11Window.h"

namespace nivora {

// The X11 part: one output, the window the options name (our own, the daemon's or the root,
// or someone else's), its image put with shared memory where the server offers it. Input
// counts only on a window of our own: on anyone else's it belongs to them.
class TX11Display : public IModuleDisplay, public IDisplayImage {
public:
    TX11Display(std::unique_ptr<TX11Window> Window, bool OwnWindow);

    std::vector<TDisplayOutput> Outputs() const override;
    bool Seen(uint32_t) const override { return FWindow->Seen(); }
    int32_t RefreshRate(uint32_t) const override { return FWindow->RefreshRate(); }
    IDisplayImage& Image(uint32_t) override { return *this; }
    void ReleaseOutput(uint32_t) override {}
    TDisplayEvent NextEvent() override;
    int Fd() const override { return FWindow->ConnectionFd(); }
    bool PrepareWait() override {
        FWindow->Flush();
        return true;
    }
    bool FinishWait(short Events) override;

    TVisualFormat Format() const override;
    int32_t Width() const override { return FWindow->Width(); }
    int32_t Height() const override { return FWindow->Height(); }
    bool Busy() const override { return FWindow->ImageBusy(); }
    bool Prepare() override { return FWindow->PrepareImage(); }
    uint8_t* Data() override { return FWindow->ImageData(); }
    std::ptrdiff_t Stride() const override { return FWindow->ImageStride(); }
    bool Put(const std::vector<TRect>& Parts, bool Whole) override;

private:
    std::unique_ptr<TX11Window> FWindow;
    bool FOwnWindow;
};

} // namespace nivora
