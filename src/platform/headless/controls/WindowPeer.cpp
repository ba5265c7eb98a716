#include "platform/controls/Control.h"
#include "platform/controls/ControlsHalf.h"

namespace nivora {

namespace {

// No windows here; only the focus is kept, so that SetFocus and Focused agree.
const void* FocusedPeer = nullptr;

class TNullWindowPeer : public IWindowPeer {
public:
    ~TNullWindowPeer() override {
        if (FocusedPeer == this)
            FocusedPeer = nullptr;
    }
    bool HandleAllocated() const override { return false; }
    void* Handle() const override { return nullptr; }
    void CreateHandle() override {}
    void DestroyHandle() override {}
    void BoundsChanged() override {}
    void ParentChanged() override {}
    void VisibleChanged() override {}
    void PropertiesChanged() override {}
    TRect ClientRect() const override { return TRect{}; }
    void Invalidate() override {}
    void Update() override {}
    void SetFocus() override { FocusedPeer = this; }
    bool Focused() const override { return FocusedPeer == this; }
    TCanvas* Canvas() override { return nullptr; }
};

} // namespace

std::unique_ptr<IWindowPeer> CreateWindowPeer(TControl&, TWindowKind) {
    return std::make_unique<TNullWindowPeer>();
}

} // namespace nivora
