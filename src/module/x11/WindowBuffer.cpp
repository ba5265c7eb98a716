/*
 * Gives the saver a 16-bit frame to draw into and shows it in an X11 window, converted to the
 * window's pixel layout and placed below the credit line. Build makes the memory and the canvas
 * over it, Present converts and puts, and Free drops both. FWhole asks for the full window and
 * stays set until a put succeeds.
 */
#include "module/x11/WindowBuffer.h"

#include <algorithm>

namespace nivora {

namespace {

TVisualFormat FormatOf(const TX11PixelLayout& L) {
    return TVisualFormat{L.BitsPerPixel, L.RedMask, L.GreenMask, L.BlueMask, L.MsbFirst};
}

} // namespace

TWindowBuffer::TWindowBuffer(TX11Window& Window, TSmoothTextEngine& Engine)
    : FWindow(Window), FEngine(Engine), FConverter(FormatOf(Window.Layout())) {}

void* TWindowBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                           const TPaletteEntries*) {
    Free();
    // The saver draws 16-bit frames only; a zero size has no pixels.
    if (Format != pf16bit || Width <= 0 || Height <= 0 || ImageSize < Width * 2 * Height)
        return nullptr;
    FFrame.assign(static_cast<std::size_t>(ImageSize), 0);
    // Taken from the image size, so rows may be longer than Width * 2 bytes.
    FStride = ImageSize / Height;
    FCanvas = std::make_unique<TFrameCanvas>(
        TPixelTarget{FFrame.data(), FStride, Width, Height, pf16bit}, FEngine);
    return FFrame.data();
}

void TWindowBuffer::Free() {
    // The canvas points into FFrame, so it goes first.
    FCanvas.reset();
    FFrame.clear();
    FStride = 0;
}

void TWindowBuffer::Present(int32_t Width, int32_t Height) {
    // Returning here loses nothing: the frame and FWhole stay for the next call.
    if (FFrame.empty() || FWindow.ImageBusy() || !FWindow.PrepareImage())
        return;
    const int32_t W = FWindow.Width(), H = FWindow.Height();
    if (W != FImageWidth || H != FImageHeight) {
        FImageWidth = W;
        FImageHeight = H;
        FWhole = true;
    }
    uint8_t* Image = FWindow.ImageData();
    const std::ptrdiff_t Stride = FWindow.ImageStride();
    // In a window lower than the credit line, Top is H and no rows are left for the frame.
    const int32_t Top = std::min(TCreditLine::Height, H);
    if (FWhole && FCredit != nullptr) {
        FCredit->SetWidth(W);
        FConverter.Convert(FCredit->Pixels(), FCredit->Stride(), Image, Stride, W, Top);
    }
    const int32_t Cols = std::min(Width, W);
    const int32_t Rows = std::min(Height, H - Top);
    if (Cols > 0 && Rows > 0)
        FConverter.Convert(FFrame.data(), FStride, Image + Top * Stride, Stride, Cols, Rows);
    // The credit line is sent only with a whole put; otherwise just the frame's area goes, and an
    // empty area counts as no put.
    const bool Put = FWhole ? FWindow.PutImage(0, 0, W, H)
                            : Cols > 0 && Rows > 0 && FWindow.PutImage(0, Top, Cols, Rows);
    if (Put) {
        FWhole = false;
        ++FPresents;
    }
}

} // namespace nivora
