#pragma once

#include "module/ModuleDisplay.h"
#include "module/wayland/WaylandOutput.h"

#include <deque>
#include <map>
#include <memory>

struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_touch;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;

namespace nivora {

// The Wayland part: a connection to the compositor, an overlay surface on every output
// (layer-shell) or one full-screen window (xdg-shell), and the seat's keys, buttons, touches
// and pointer moves as the saver's input.
class TWaylandDisplay : public IModuleDisplay {
public:
    // nullptr and Failure set when there is no compositor, or no layer-shell for the overlays.
    static std::unique_ptr<TWaylandDisplay> Open(bool Window, int32_t Width, int32_t Height,
                                                 TDisplayFailure& Failure);
    ~TWaylandDisplay() override;
    TWaylandDisplay(const TWaylandDisplay&) = delete;
    TWaylandDisplay& operator=(const TWaylandDisplay&) = delete;

    std::vector<TDisplayOutput> Outputs() const override;
    bool Seen(uint32_t Output) const override;
    int32_t RefreshRate(uint32_t Output) const override;
    IDisplayImage& Image(uint32_t Output) override;
    void ReleaseOutput(uint32_t Output) override;
    TDisplayEvent NextEvent() override;
    int Fd() const override;
    bool PrepareWait() override;
    bool FinishWait(short Events) override;

    // For the outputs and the listeners.
    wl_compositor* Compositor() const { return FCompositor; }
    wl_shm* Shm() const { return FShm; }
    zwlr_layer_shell_v1* LayerShell() const { return FLayerShell; }
    xdg_wm_base* WmBase() const { return FWmBase; }
    wp_viewporter* Viewporter() const { return FViewporter; }
    wp_fractional_scale_manager_v1* FractionalScales() const { return FFractionalScales; }
    void Push(const TDisplayEvent& Event) { FEvents.push_back(Event); }
    // An output's surface got its size or scale: announced when first ready, else resized.
    void OutputChanged(TWaylandOutput& Output);
    void OutputClosed(TWaylandOutput& Output);
    // The largest scale of any output, for the window.
    int32_t LargestScale() const;

    void Global(wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version);
    void GlobalRemove(uint32_t Name);
    void SeatCapabilities(uint32_t Capabilities);
    void PointerEnter(wl_pointer* Pointer, uint32_t Serial, wl_surface* Surface, int32_t X,
                      int32_t Y);
    void PointerAt(int32_t X, int32_t Y);
    // A button or a key.
    void Press();
    void Touch(wl_surface* Surface);

private:
    TWaylandDisplay() = default;
    TDisplayFailure Start(bool Window, int32_t Width, int32_t Height);
    uint32_t OutputOf(wl_surface* Surface) const;

    wl_display* FDisplay = nullptr;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    wl_seat* FSeat = nullptr;
    wl_keyboard* FKeyboard = nullptr;
    wl_pointer* FPointer = nullptr;
    wl_touch* FTouch = nullptr;
    zwlr_layer_shell_v1* FLayerShell = nullptr;
    uint32_t FLayerShellVersion = 0;
    xdg_wm_base* FWmBase = nullptr;
    wp_viewporter* FViewporter = nullptr;
    wp_fractional_scale_manager_v1* FFractionalScales = nullptr;
    bool FWindow = false;
    bool FStarted = false;
    // Outputs by their global's name; the window is 0.
    std::map<uint32_t, std::unique_ptr<TWaylandOutput>> FOutputs;
    // Removed, kept until the saver on them is gone.
    std::map<uint32_t, std::unique_ptr<TWaylandOutput>> FRemoved;
    std::deque<TDisplayEvent> FEvents;
    uint32_t FPointerOutput = 0;
    bool FReading = false;
};

} // namespace nivora
