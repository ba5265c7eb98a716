#pragma once

#include "module/ModuleDisplay.h"
#include "module/wayland/ShmBuffer.h"

#include <array>
#include <memory>
#include <vector>

struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace nivora {

class TWaylandDisplay;

// One surface the saver covers: an overlay layer over one output, or the one full-screen
// window. Its frames go through two shared-memory buffers: the one the compositor does not
// hold is brought up to date with what went out in the other, written and committed with
// damage per rectangle; the next frame waits for the compositor's frame callback.
class TWaylandOutput : public IDisplayImage {
public:
    // Output is null for the window.
    TWaylandOutput(TWaylandDisplay& Display, uint32_t Id, wl_output* Output);
    ~TWaylandOutput() override;
    TWaylandOutput(const TWaylandOutput&) = delete;
    TWaylandOutput& operator=(const TWaylandOutput&) = delete;

    uint32_t Id() const { return FId; }
    wl_output* Output() const { return FOutput; }
    wl_surface* Surface() const { return FSurface; }
    // The surface as an overlay on the output, or as a full-screen window.
    void StartLayer();
    void StartWindow(int32_t Width, int32_t Height);
    // Configured and not closed: it has a size and can show frames.
    bool Ready() const { return FConfigured && !FClosed; }
    bool Announced() const { return FAnnounced; }
    void SetAnnounced() { FAnnounced = true; }
    TDisplayOutput Describe() const;
    bool Seen() const;
    int32_t RefreshRate() const { return FRefresh > 0 ? FRefresh : 60; }
    int32_t OutputScale() const { return FOutputScale; }
    // The whole-number snow scale for the output's scale.
    int32_t SnowScale() const;

    TVisualFormat Format() const override;
    int32_t Width() const override;
    int32_t Height() const override;
    bool Busy() const override;
    bool Prepare() override;
    uint8_t* Data() override;
    std::ptrdiff_t Stride() const override;
    bool Put(const std::vector<TRect>& Parts, bool Whole) override;

    // The protocol's events.
    void OutputMode(uint32_t Flags, int32_t Refresh);
    void OutputScaleChanged(int32_t Scale);
    void OutputDone();
    void FractionalScale(uint32_t Scale120);
    void Configure(uint32_t Serial, int32_t Width, int32_t Height, bool Layer);
    void Closed();
    void FrameDone();

private:
    void Changed();
    void ApplyScale();

    TWaylandDisplay& FDisplay;
    uint32_t FId;
    wl_output* FOutput;
    wl_surface* FSurface = nullptr;
    zwlr_layer_surface_v1* FLayer = nullptr;
    xdg_surface* FXdgSurface = nullptr;
    xdg_toplevel* FToplevel = nullptr;
    wp_viewport* FViewport = nullptr;
    wp_fractional_scale_v1* FFractional = nullptr;
    wl_callback* FFrame = nullptr;
    uint32_t FFrameSince = 0;
    int32_t FOutputScale = 1;
    uint32_t FScale120 = 0; // the compositor's preferred fractional scale, when it gives one
    int32_t FRefresh = 0;
    int32_t FLogicalWidth = 0, FLogicalHeight = 0;
    int32_t FDefaultWidth = 0, FDefaultHeight = 0;
    // What the surface was last told: its buffer scale, viewport and opaque area.
    int32_t FBufferScale = 1;
    bool FViewportSet = false;
    TRect FOpaque{};
    bool FConfigured = false;
    bool FClosed = false;
    bool FAnnounced = false;
    // The two buffers, the one written now, and what each lacks of what went out in the
    // other since it was last written.
    std::array<std::unique_ptr<TShmBuffer>, 2> FBuffers;
    int FCurrent = -1;
    std::array<std::vector<TRect>, 2> FMissing;
    std::array<bool, 2> FMissingAll{true, true};
};

} // namespace nivora
