#pragma once

#include "platform/core/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

// What happened on the display, reduced to what a saver needs.
enum TX11EventKind : uint8_t {
    xeNone,
    xeInput,  // a key or a button on our own window
    xeClose,  // the window manager asks our window to close, or the window is gone
    xeResize, // Width() and Height() changed
    xeExpose, // part of the window must be drawn again
    xeVisibility
};

// Where to draw: our own top-level window, a window someone else made, or the root window
// (the daemon's own when XSCREENSAVER_WINDOW names it).
struct TX11Place {
    enum TKind : uint8_t { Own, Given, Root } Kind = Own;
    // Empty takes $DISPLAY.
    std::string Display;
    uint64_t WindowId = 0;
    int32_t Width = 1366;
    int32_t Height = 768;
    // Our own window's place when Placed: Left and Top from the right and bottom edges when
    // FromRight and FromBottom.
    bool Placed = false;
    int32_t Left = 0, Top = 0;
    bool FromRight = false, FromBottom = false;
    std::string Title;
    // WM_CLASS of our own window.
    std::string ResName, ResClass;
};

// The pixel layout of the window's images: TrueColor only.
struct TX11PixelLayout {
    int32_t BitsPerPixel = 32;
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    bool MsbFirst = false;
};

// One display connection and the window drawn on, with one image of the window's size that
// the caller fills and puts: shared memory when the server offers it (the server reads it
// while the next frame is drawn, so a put waits for the last one to complete), otherwise a
// plain image sent through the connection. Main thread only. A connection lost (the server
// gone) ends the process at once with code 1: nothing more can be shown, and no thread may be
// left waiting for a main thread that is stuck in Xlib.
class TX11Window {
public:
    // nullptr and Error set when the display, the window or its visual is unusable.
    static std::unique_ptr<TX11Window> Open(const TX11Place& Place, std::string& Error);
    ~TX11Window();
    TX11Window(const TX11Window&) = delete;
    TX11Window& operator=(const TX11Window&) = delete;

    int32_t Width() const;
    int32_t Height() const;
    int32_t ScreenWidth() const;
    int32_t ScreenHeight() const;
    const TX11PixelLayout& Layout() const;
    bool SharedMemory() const;
    // Pictures per second of the display (60 when it reports none).
    int32_t RefreshRate() const;
    // Dots per inch as the user's desktop set them (the Xft.dpi resource), or else as the
    // screen's physical size gives them; nothing when neither is known.
    std::optional<int32_t> Dpi() const;
    // The Xft.dpi resource's whole dots in a resource string, if it names one.
    static std::optional<int32_t> XftDpi(const std::string& Resources);
    // Mapped and not wholly covered.
    bool Seen() const;
    int ConnectionFd() const;

    // The next event already read from the connection or waiting in it; xeNone when none.
    TX11EventKind NextEvent();
    // Sends what is queued to the server.
    void Flush();

    // An image of the window's size; false when none could be made.
    bool PrepareImage();
    uint8_t* ImageData();
    std::ptrdiff_t ImageStride() const;
    // The last put is still being read by the server: the image must not change yet.
    bool ImageBusy() const;
    // Puts that part of the image at the same place in the window; false while busy.
    bool PutImage(int32_t X, int32_t Y, int32_t Width, int32_t Height);
    // Puts those parts of the image (half-open rectangles of the window) at the same places:
    // with shared memory in one put cut to them, so one completion; false while busy.
    bool PutImageParts(const std::vector<TRect>& Parts);

private:
    struct TImpl;
    explicit TX11Window(std::unique_ptr<TImpl> Impl);
    std::unique_ptr<TImpl> FImpl;
};

} // namespace nivora
