#include "raster/DIBCanvas.h"

#include <algorithm>

namespace nivora {

namespace {

struct TBlock {
    uint8_t* Dest;
    const uint8_t* Source;
    std::ptrdiff_t DestStep;
    std::ptrdiff_t SourceStep;
    int64_t Width;
    int64_t Height;
};

template <typename TPixel> void CopyOpaque(const TBlock& B) {
    const std::size_t RowBytes = static_cast<std::size_t>(B.Width) * sizeof(TPixel);
    for (int64_t Row = 0; Row < B.Height; ++Row)
        std::memmove(B.Dest + Row * B.DestStep, B.Source + Row * B.SourceStep, RowBytes);
}

// A key pixel writes back what the destination holds: a select rather than a branch, which
// the compiler can do many pixels at a time.
template <typename TPixel> void CopyTransparent(const TBlock& B, TPixel Key) {
    for (int64_t Row = 0; Row < B.Height; ++Row) {
        uint8_t* D = B.Dest + Row * B.DestStep;
        const uint8_t* S = B.Source + Row * B.SourceStep;
        for (int64_t I = 0; I < B.Width; ++I) {
            TPixel V, Old;
            std::memcpy(&V, S + I * sizeof(TPixel), sizeof V);
            std::memcpy(&Old, D + I * sizeof(TPixel), sizeof Old);
            V = V == Key ? Old : V;
            std::memcpy(D + I * sizeof(TPixel), &V, sizeof V);
        }
    }
}

} // namespace

void TDIBCanvas::CopyRect(int32_t X, int32_t Y, const TDIBCanvas& Source, const TRect& SourceRect,
                          bool Transparent) {
    if (Source.PixelBytes() != PixelBytes())
        return;
    // 64-bit throughout: no corner of the block can overflow, however far off it lies.
    int64_t W = int64_t{SourceRect.Right} - SourceRect.Left;
    int64_t H = int64_t{SourceRect.Bottom} - SourceRect.Top;
    int64_t SX = SourceRect.Left;
    int64_t SY = SourceRect.Top;
    int64_t DX = X;
    int64_t DY = Y;

    // First the source's own pixels: whatever the rectangle cuts off at the left or top
    // moves the block's corner on the destination with it.
    if (SX < 0) {
        DX -= SX;
        W += SX;
        SX = 0;
    }
    W = std::min(W, Source.FWidth - SX);
    if (SY < 0) {
        DY -= SY;
        H += SY;
        SY = 0;
    }
    H = std::min(H, Source.FHeight - SY);

    // The block (X, Y, X + W - 1, Y + H - 1) against (0, 0, Width - 1, Height - 1), both
    // with the last column and row as right and bottom, under the half-open intersection
    // rule: at least two columns and two rows must land.
    const int64_t Right = std::min(DX + W - 1, int64_t{FWidth} - 1);
    const int64_t Bottom = std::min(DY + H - 1, int64_t{FHeight} - 1);
    if (std::max<int64_t>(DX, 0) >= Right || std::max<int64_t>(DY, 0) >= Bottom)
        return;

    if (DX < 0) {
        SX -= DX;
        W += DX;
        DX = 0;
    }
    if (DX + W - 1 >= FWidth)
        W = FWidth - DX;
    if (DY < 0) {
        SY -= DY;
        H += DY;
        DY = 0;
    }
    if (DY + H - 1 >= FHeight)
        H = FHeight - DY;

    const std::ptrdiff_t Size = PixelBytes();
    const TRowView From = Source.Rows();
    const TRowView To = Rows();
    const TBlock Block{To.At(DX, DY, Size), From.At(SX, SY, Size), To.Stride, From.Stride, W, H};

    if (Size == 1) {
        if (Transparent)
            CopyTransparent<uint8_t>(Block, static_cast<uint8_t>(Source.FTransparentIndex));
        else
            CopyOpaque<uint8_t>(Block);
    } else {
        if (Transparent)
            CopyTransparent<uint16_t>(Block, Source.FTransparentIndex);
        else
            CopyOpaque<uint16_t>(Block);
    }
}

} // namespace nivora
