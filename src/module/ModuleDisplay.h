#pragma once

#include "module/DisplayImage.h"
#include "module/ModuleOptions.h"
#include "platform/core/Rect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

class TBitmap;

// The display contract: what a display part of the module (module/x11, module/wayland)
// gives the portable part, which runs one saver per output, maps events to the core's
// input, paces frames and ends the program. A part is one folder of its own, added by
// nivora_add_display_part; it defines the free functions below and a class implementing
// IModuleDisplay.

// One place the saver covers: the window on X11, a monitor on Wayland.
struct TDisplayOutput {
    uint32_t Id = 0;
    // Device pixels of what the saver draws on.
    int32_t Width = 0, Height = 0;
    // The snow's whole-number scale as the display gives it; 0 takes it from the size and Dpi.
    int32_t Scale = 0;
    std::optional<int32_t> Dpi;
    // What the storm covers: the screen behind a smaller window, at least Width x Height.
    int32_t AreaWidth = 0, AreaHeight = 0;
};

enum TDisplayEventKind : uint8_t {
    deNone,
    deKey,           // a key, or a click on a window of its own: ends it at once
    dePress,         // a button or touch over the snow: after the grace period
    deMove,          // the pointer at Pointer over the output: beyond the slack, after grace
    deRest,          // the pointer is over the output at Pointer, not moved by the user (the
                     // output appeared under it): where it rests
    deClose,         // the window is to close, or is gone: the saver ends
    deResize,        // the output's size or scale changed
    deExpose,        // the output must be drawn whole again
    deOutputAdded,   // a new output to cover
    deOutputRemoved, // an output is gone
};

struct TDisplayEvent {
    TDisplayEventKind Kind = deNone;
    uint32_t Output = 0;
    TPoint Pointer{};
};

// A display connection and its outputs. Main thread only.
class IModuleDisplay {
public:
    virtual ~IModuleDisplay() = default;

    virtual std::vector<TDisplayOutput> Outputs() const = 0;
    // False while nobody can see the output (unmapped, covered, its frames held back).
    virtual bool Seen(uint32_t Output) const = 0;
    // Pictures per second of the output (60 when it reports none).
    virtual int32_t RefreshRate(uint32_t Output) const = 0;
    // Where an output's frames are put. A removed output's image lasts until it is released.
    virtual IDisplayImage& Image(uint32_t Output) = 0;
    // The saver on a removed output is gone: its image may go too.
    virtual void ReleaseOutput(uint32_t Output) = 0;

    // The next event already read; deNone when none waits.
    virtual TDisplayEvent NextEvent() = 0;
    // The connection, which the loop waits on beside the main thread's wake-up (the posix
    // pipe, made once the display is open) and the termination signals.
    virtual int Fd() const = 0;
    // Before the wait: sends what is queued. False when events came meanwhile, and the loop
    // takes them instead of waiting.
    virtual bool PrepareWait() = 0;
    // After it: reads what came; Events are poll's for the connection (0 when the wait was
    // cut short). False when the display is gone, which ends the program with 1.
    virtual bool FinishWait(short Events) = 0;
};

// Why a display could not be opened: the message and the program's exit code.
struct TDisplayFailure {
    std::string Message;
    int Code = 1;
};

// Defined by each display part.
// Its options beside the portable ones.
const TDisplayOptions& DisplayPartOptions();
// The program's name, for its version line.
const char* DisplayProgramName();
// nullptr and Failure set when the display or its outputs cannot be used.
std::unique_ptr<IModuleDisplay> OpenModuleDisplay(const TModuleOptions& Options,
                                                  TDisplayFailure& Failure);

// The built-in scene's picture, as the module shows it without -scene.
void LoadBuiltInScene(TBitmap& Bitmap);

} // namespace nivora
