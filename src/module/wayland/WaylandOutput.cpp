/*
 * Runs one surface from its creation to its last frame. The compositor's configure and scale
 * events settle a logical size and a scale, from which the size in device pixels follows, and
 * Changed passes each change on to the display once the surface is configured. A frame goes
 * through Prepare, then writing by Data and Stride, then Put. The two buffers are kept alike by
 * lists of rectangles: Put notes what it sent as missing from the other buffer, and Prepare copies
 * that over before the buffer is written. FFrame sets the pace: Put requests the callback,
 * FrameDone clears it, and Busy refuses frames in between.
 */
#include "module/wayland/WaylandOutput.h"

#include "fractional-scale-v1-client-protocol.h"
#include "module/FractionalScale.h"
#include "module/wayland/WaylandDisplay.h"
#include "platform/system/System.h"
#include "scene/DisplayScale.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace nivora {

namespace {

// Damage requests a commit carries at most. Every request goes through libwayland's small
// send buffer, which fails the connection when the compositor cannot take them fast enough:
// beyond this many rectangles, their union band by band goes instead.
constexpr std::size_t MaxDamage = 64;
constexpr int32_t DamageBand = 32;

// Parts as at most about Height / DamageBand rectangles: in each band of rows, the span of
// the parts that reach into it.
std::vector<TRect> Banded(const std::vector<TRect>& Parts, int32_t Height) {
    // Rounded up, so a short last band counts: 1080 rows give (1080 + 31) / 32 = 34 bands, the
    // last with 24 rows.
    const int32_t Bands = (Height + DamageBand - 1) / DamageBand;
    std::vector<TRect> Spans(static_cast<std::size_t>(std::max(Bands, 0)), TRect{0, 0, 0, 0});
    std::vector<bool> Used(Spans.size(), false);
    for (const TRect& R : Parts) {
        const int32_t First = std::max(R.Top, 0) / DamageBand;
        // Bottom is exclusive, so the last row is Bottom - 1. A part over rows 30 to 70 falls in
        // bands 0 to 2 and is cut to 30-32, 32-64 and 64-70.
        const int32_t Last = std::min(R.Bottom - 1, Height - 1) / DamageBand;
        for (int32_t B = First; B <= Last && R.Right > R.Left; ++B) {
            TRect& S = Spans[static_cast<std::size_t>(B)];
            const int32_t Top = std::max(R.Top, B * DamageBand);
            const int32_t Bottom = std::min(R.Bottom, (B + 1) * DamageBand);
            // The first part in a band is stored as it is: joined with the initial zero rectangle,
            // its span would stretch to column 0 and row 0.
            if (!Used[static_cast<std::size_t>(B)]) {
                S = TRect{R.Left, Top, R.Right, Bottom};
                Used[static_cast<std::size_t>(B)] = true;
            } else {
                S = TRect{std::min(S.Left, R.Left), std::min(S.Top, Top),
                          std::max(S.Right, R.Right), std::max(S.Bottom, Bottom)};
            }
        }
    }
    std::vector<TRect> Out;
    for (std::size_t B = 0; B < Spans.size(); ++B)
        if (Used[B])
            Out.push_back(Spans[B]);
    return Out;
}

// A frame callback outstanding this long: the compositor shows the surface no more (its
// output off, or covered), and the snow waits.
constexpr uint32_t HiddenAfter = 250;

// Each listener below is registered with the output itself as its data, so the proxies must not
// outlive it; the destructor destroys them.
TWaylandOutput& Of(void* Data) {
    return *static_cast<TWaylandOutput*>(Data);
}

const wl_callback_listener FrameListener = {
    [](void* Data, wl_callback*, uint32_t) { Of(Data).FrameDone(); },
};

const zwlr_layer_surface_v1_listener LayerListener = {
    [](void* Data, zwlr_layer_surface_v1*, uint32_t Serial, uint32_t Width, uint32_t Height) {
        Of(Data).Configure(Serial, static_cast<int32_t>(Width), static_cast<int32_t>(Height), true);
    },
    [](void* Data, zwlr_layer_surface_v1*) { Of(Data).Closed(); },
};

// This event brings a serial but no size: the width of -1 tells Configure which of the two xdg
// events it has.
const xdg_surface_listener XdgSurfaceListener = {
    [](void* Data, xdg_surface*, uint32_t Serial) { Of(Data).Configure(Serial, -1, -1, false); },
};

// The toplevel's configure has no serial, and the 0 passed for it goes unread. The last two
// entries do nothing but must be there: libwayland aborts on an event whose listener entry is
// null.
const xdg_toplevel_listener ToplevelListener = {
    [](void* Data, xdg_toplevel*, int32_t Width, int32_t Height, wl_array*) {
        Of(Data).Configure(0, Width, Height, false);
    },
    [](void* Data, xdg_toplevel*) { Of(Data).Closed(); },
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const wp_fractional_scale_v1_listener FractionalListener = {
    [](void* Data, wp_fractional_scale_v1*, uint32_t Scale) { Of(Data).FractionalScale(Scale); },
};

} // namespace

TWaylandOutput::TWaylandOutput(TWaylandDisplay& Display, uint32_t Id, wl_output* Output)
    : FDisplay(Display), FId(Id), FOutput(Output) {}

TWaylandOutput::~TWaylandOutput() {
    // A callback still outstanding would otherwise call FrameDone on a destroyed output.
    if (FFrame != nullptr)
        wl_callback_destroy(FFrame);
    if (FFractional != nullptr)
        wp_fractional_scale_v1_destroy(FFractional);
    if (FViewport != nullptr)
        wp_viewport_destroy(FViewport);
    if (FLayer != nullptr)
        zwlr_layer_surface_v1_destroy(FLayer);
    // The order is xdg-shell's rule: the toplevel goes before its xdg_surface, and that before the
    // wl_surface.
    if (FToplevel != nullptr)
        xdg_toplevel_destroy(FToplevel);
    if (FXdgSurface != nullptr)
        xdg_surface_destroy(FXdgSurface);
    if (FSurface != nullptr)
        wl_surface_destroy(FSurface);
    FBuffers = {};
    if (FOutput != nullptr) {
        // The release request exists only from a certain version of wl_output; sent to an older
        // one it would be a protocol error, so there just the client's proxy goes.
        if (wl_output_get_version(FOutput) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(FOutput);
        else
            wl_output_destroy(FOutput);
    }
}

// The display must have a layer-shell by now, as it is used unchecked. The closing commit carries
// no buffer: it asks for the first configure, and until that comes Busy holds frames back.
void TWaylandOutput::StartLayer() {
    FSurface = wl_compositor_create_surface(FDisplay.Compositor());
    // Both or neither: a buffer of fractional scale needs the viewport to be fitted to the logical
    // size. Without them FScale120 stays 0 and the whole output scale counts.
    if (FDisplay.Viewporter() != nullptr && FDisplay.FractionalScales() != nullptr) {
        FViewport = wp_viewporter_get_viewport(FDisplay.Viewporter(), FSurface);
        FFractional = wp_fractional_scale_manager_v1_get_fractional_scale(
            FDisplay.FractionalScales(), FSurface);
        wp_fractional_scale_v1_add_listener(FFractional, &FractionalListener, this);
    }
    FLayer = zwlr_layer_shell_v1_get_layer_surface(FDisplay.LayerShell(), FSurface, FOutput,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "snowsaver");
    zwlr_layer_surface_v1_add_listener(FLayer, &LayerListener, this);
    // A size of 0 leaves both sides to the compositor, which layer-shell allows only with the
    // surface anchored to opposite edges, as below. The size chosen comes with the configure.
    zwlr_layer_surface_v1_set_size(FLayer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        FLayer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Over panels too, not beside them.
    zwlr_layer_surface_v1_set_exclusive_zone(FLayer, -1);
    // The keyboard's focus goes to the overlay, so a key press reaches the saver and not a window
    // beneath.
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        FLayer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(FSurface);
}

// Width and Height are only a fallback, for a compositor that names no size in its first
// configure. No fractional scale is asked for here, so the window goes by the largest whole scale
// of the outputs.
void TWaylandOutput::StartWindow(int32_t Width, int32_t Height) {
    FDefaultWidth = Width;
    FDefaultHeight = Height;
    FOutputScale = FDisplay.LargestScale();
    FSurface = wl_compositor_create_surface(FDisplay.Compositor());
    FXdgSurface = xdg_wm_base_get_xdg_surface(FDisplay.WmBase(), FSurface);
    xdg_surface_add_listener(FXdgSurface, &XdgSurfaceListener, this);
    FToplevel = xdg_surface_get_toplevel(FXdgSurface);
    xdg_toplevel_add_listener(FToplevel, &ToplevelListener, this);
    xdg_toplevel_set_title(FToplevel, "Nivora Screensaver");
    xdg_toplevel_set_app_id(FToplevel, "snowsaver");
    // With a null output the compositor chooses where the window goes full screen.
    xdg_toplevel_set_fullscreen(FToplevel, nullptr);
    wl_surface_commit(FSurface);
}

int32_t TWaylandOutput::SnowScale() const {
    if (FScale120 > 0)
        return TFractionalScale::SnowScale(FScale120);
    return std::clamp(FOutputScale, 1, TDisplayScale::MaxScale);
}

TDisplayOutput TWaylandOutput::Describe() const {
    TDisplayOutput O;
    O.Id = FId;
    O.Width = Width();
    O.Height = Height();
    O.Scale = SnowScale();
    O.AreaWidth = O.Width;
    O.AreaHeight = O.Height;
    return O;
}

// A callback requested at 1000 ms leaves the surface seen up to 1249 and unseen from 1250.
// FrameDone makes it seen again at once.
bool TWaylandOutput::Seen() const {
    return Ready() && (FFrame == nullptr || TimeGetTime() - FFrameSince < HiddenAfter);
}

TVisualFormat TWaylandOutput::Format() const {
    // XRGB8888, which every compositor takes: a 32-bit value in the machine's byte order.
    return TVisualFormat{32, 0xFF0000, 0x00FF00, 0x0000FF, false};
}

// Device pixels, not logical ones: 1280 logical at an output scale of 2 is 2560. A fractional
// scale, once given, outranks the whole one.
int32_t TWaylandOutput::Width() const {
    if (FScale120 > 0)
        return TFractionalScale::DeviceSize(FLogicalWidth, FScale120);
    return FLogicalWidth * FOutputScale;
}

int32_t TWaylandOutput::Height() const {
    if (FScale120 > 0)
        return TFractionalScale::DeviceSize(FLogicalHeight, FScale120);
    return FLogicalHeight * FOutputScale;
}

// A surface not yet configured, or closed, counts as busy too. A buffer not made yet is not held,
// so it leaves room for a frame.
bool TWaylandOutput::Busy() const {
    if (!Ready() || FFrame != nullptr)
        return true;
    return std::all_of(FBuffers.begin(), FBuffers.end(),
                       [](const auto& B) { return B && B->Held(); });
}

// On success FCurrent names a buffer that may be written until Put commits it. False means no
// frame now, and the caller may try again later.
bool TWaylandOutput::Prepare() {
    if (Busy())
        return false;
    const int32_t W = Width(), H = Height();
    if (W <= 0 || H <= 0)
        return false;
    for (int I = 0; I < 2; ++I)
        if (FBuffers[I] && (FBuffers[I]->Width() != W || FBuffers[I]->Height() != H)) {
            // The compositor keeps what it shows; our memory of the old size goes.
            FBuffers[I].reset();
            // The buffer made in its place has nothing of the picture, and rectangles noted for
            // the old size no longer apply.
            FMissingAll[I] = true;
            FMissing[I].clear();
        }
    // A free buffer is taken before a new one is made, so the second comes into being only when
    // the first is still held.
    int Pick = -1;
    for (int I = 0; I < 2 && Pick < 0; ++I)
        if (FBuffers[I] && !FBuffers[I]->Held())
            Pick = I;
    for (int I = 0; I < 2 && Pick < 0; ++I)
        if (!FBuffers[I]) {
            // On failure the slot stays empty, and the next Prepare tries again.
            FBuffers[I] = TShmBuffer::Make(FDisplay.Shm(), W, H);
            if (!FBuffers[I])
                return false;
            Pick = I;
        }
    if (Pick < 0)
        return false;
    // What went out in the other buffer since this one was written, read from it (reading a
    // held buffer is allowed; writing it is not).
    TShmBuffer& Into = *FBuffers[Pick];
    const TShmBuffer* From = FBuffers[1 - Pick].get();
    if (From != nullptr && From->Width() == W && From->Height() == H) {
        const std::vector<TRect> Whole{TRect{0, 0, W, H}};
        for (const TRect& R : FMissingAll[Pick] ? Whole : FMissing[Pick]) {
            // Parts may reach past the edges: with W = 100, columns 90 to 110 become 90 to 100,
            // which is 40 bytes a row at 4 bytes a pixel.
            const int32_t Left = std::clamp(R.Left, 0, W), Right = std::clamp(R.Right, 0, W);
            const std::size_t Bytes = static_cast<std::size_t>(Right - Left) * 4;
            for (int32_t Y = std::max(R.Top, 0); Y < std::min(R.Bottom, H) && Bytes > 0; ++Y)
                std::memcpy(Into.Data() + Y * Into.Stride() + Left * 4,
                            From->Data() + Y * From->Stride() + Left * 4, Bytes);
        }
    }
    FMissing[Pick].clear();
    FMissingAll[Pick] = false;
    FCurrent = Pick;
    return true;
}

// Null from a commit until the next Prepare, so nothing is written to a buffer the compositor may
// be reading.
uint8_t* TWaylandOutput::Data() {
    return FCurrent >= 0 && FBuffers[FCurrent] ? FBuffers[FCurrent]->Data() : nullptr;
}

std::ptrdiff_t TWaylandOutput::Stride() const {
    return FCurrent >= 0 && FBuffers[FCurrent] ? FBuffers[FCurrent]->Stride() : 0;
}

// Attach, damage, scale and frame callback are all pending surface state that the one commit
// applies together, so each must come before it.
bool TWaylandOutput::Put(const std::vector<TRect>& Parts, bool Whole) {
    if (FCurrent < 0 || !FBuffers[FCurrent] || Busy())
        return false;
    // Nothing changed: no commit, so the compositor has nothing to redraw either. The
    // buffer stays ours, up to date, for the next frame.
    if (!Whole && Parts.empty())
        return true;
    TShmBuffer& B = *FBuffers[FCurrent];
    ApplyScale();
    wl_surface_attach(FSurface, B.Buffer(), 0, 0);
    if (Whole) {
        wl_surface_damage_buffer(FSurface, 0, 0, B.Width(), B.Height());
        // The flag outranks the rectangles already listed for the other buffer; Prepare drops both
        // once it has copied.
        FMissingAll[1 - FCurrent] = true;
    } else {
        // 64 parts go as they are, 65 go banded. The other buffer's list still takes the exact
        // parts, since copying them costs no requests.
        const std::vector<TRect> Damage =
            Parts.size() <= MaxDamage ? Parts : Banded(Parts, B.Height());
        for (const TRect& R : Damage)
            wl_surface_damage_buffer(FSurface, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        auto& Other = FMissing[1 - FCurrent];
        Other.insert(Other.end(), Parts.begin(), Parts.end());
        // Rectangles pile up while the other buffer waits: past a frame's worth, all of it.
        if (Other.size() > 4096) {
            Other.clear();
            FMissingAll[1 - FCurrent] = true;
        }
    }
    FFrame = wl_surface_frame(FSurface);
    wl_callback_add_listener(FFrame, &FrameListener, this);
    FFrameSince = TimeGetTime();
    wl_surface_commit(FSurface);
    // From the commit on the compositor may read this buffer, so Prepare must pass it over while
    // it is held.
    B.SetHeld();
    FCurrent = -1;
    return true;
}

void TWaylandOutput::ApplyScale() {
    // The surface's state goes once, when it changes: each request is work for the compositor.
    const bool Fractional = FScale120 > 0 && FViewport != nullptr;
    // With a viewport the destination size does the scaling: 1280 logical at 1.5 is a buffer 1920
    // wide with scale 1, shown at 1280.
    const int32_t BufferScale = Fractional ? 1 : FOutputScale;
    const TRect Logical{0, 0, FLogicalWidth, FLogicalHeight};
    if (BufferScale != FBufferScale) {
        wl_surface_set_buffer_scale(FSurface, BufferScale);
        FBufferScale = BufferScale;
    }
    // FOpaque still holds the previous logical size here and so reveals a resize; this must stay
    // ahead of the block that updates it.
    if (FViewport != nullptr && (Fractional != FViewportSet || Logical != FOpaque)) {
        // The buffer in device pixels fills the surface's logical size; -1 takes it back.
        wp_viewport_set_destination(FViewport, Fractional ? FLogicalWidth : -1,
                                    Fractional ? FLogicalHeight : -1);
        FViewportSet = Fractional;
    }
    if (Logical != FOpaque) {
        // Opaque: the compositor draws nothing below the snow, nor blends it.
        wl_region* Region = wl_compositor_create_region(FDisplay.Compositor());
        // The region is in logical units, not buffer pixels. The compositor copies it when it is
        // set, so it can be destroyed right away.
        wl_region_add(Region, 0, 0, FLogicalWidth, FLogicalHeight);
        wl_surface_set_opaque_region(FSurface, Region);
        wl_region_destroy(Region);
        FOpaque = Logical;
    }
}

// The rate comes in millihertz and is rounded to whole hertz: 59940 gives 60440 / 1000 = 60. A
// rate of 0 is passed over, and RefreshRate answers 60 until a real one comes.
void TWaylandOutput::OutputMode(uint32_t Flags, int32_t Refresh) {
    if ((Flags & WL_OUTPUT_MODE_CURRENT) != 0 && Refresh > 0)
        FRefresh = (Refresh + 500) / 1000;
}

void TWaylandOutput::OutputScaleChanged(int32_t Scale) {
    const int32_t Value = std::clamp(Scale, 1, TDisplayScale::MaxScale);
    if (Value == FOutputScale)
        return;
    FOutputScale = Value;
    Changed();
}

void TWaylandOutput::OutputDone() {}

// The scale counts in 120ths: 180 is 1.5. A repeated value stops here, so the display does not
// handle a resize that is none.
void TWaylandOutput::FractionalScale(uint32_t Scale120) {
    if (Scale120 == FScale120)
        return;
    FScale120 = Scale120;
    Changed();
}

// Takes three events: the layer's, with serial and size; the toplevel's, with a size only; and the
// xdg_surface's, with a serial only, which makes the toplevel's size count.
void TWaylandOutput::Configure(uint32_t Serial, int32_t Width, int32_t Height, bool Layer) {
    if (Layer) {
        zwlr_layer_surface_v1_ack_configure(FLayer, Serial);
    } else if (Width < 0) {
        // The xdg_surface's configure closes the toplevel's: acknowledged, and applied.
        xdg_surface_ack_configure(FXdgSurface, Serial);
        // Only the first configure falls back to the default size; later ones without a size keep
        // the one in use.
        if (!FConfigured && (FLogicalWidth <= 0 || FLogicalHeight <= 0)) {
            FLogicalWidth = FDefaultWidth;
            FLogicalHeight = FDefaultHeight;
        }
        FConfigured = true;
        Changed();
        return;
    } else {
        // The toplevel's size: 0 leaves it to us.
        if (Width > 0 && Height > 0) {
            FLogicalWidth = Width;
            FLogicalHeight = Height;
        }
        return;
    }
    // A layer configure without a usable size is acknowledged all the same, but does not make the
    // output ready.
    if (Width <= 0 || Height <= 0)
        return;
    // The first configure never counts as the same, so it always reaches the display.
    const bool Same = FConfigured && Width == FLogicalWidth && Height == FLogicalHeight;
    FLogicalWidth = Width;
    FLogicalHeight = Height;
    FConfigured = true;
    if (!Same)
        Changed();
}

void TWaylandOutput::Closed() {
    if (FClosed)
        return;
    // Set before the display is told, so that Ready is already false when it looks, and a second
    // close event does nothing.
    FClosed = true;
    FDisplay.OutputClosed(*this);
}

void TWaylandOutput::FrameDone() {
    if (FFrame != nullptr)
        wl_callback_destroy(FFrame);
    FFrame = nullptr;
}

// A scale that arrives before the first configure is only stored; the configure then announces the
// output with it.
void TWaylandOutput::Changed() {
    if (FConfigured && !FClosed)
        FDisplay.OutputChanged(*this);
}

} // namespace nivora
