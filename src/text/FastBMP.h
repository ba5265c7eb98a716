#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Stretch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nivora {

// A 24-bit picture in memory, rows top-down, each pixel blue, green, red, reached through a
// table of row addresses. Pictures reach a canvas through its ReadPixels and WritePixels.
class TFastBMP : public TObject {
public:
    // Negative sizes count as 0. A size whose bytes do not fit in 32 bits raises
    // EIntOverflow.
    TFastBMP(int32_t AWidth, int32_t AHeight);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // 3 x Width + Width mod 4: rows start on 4-byte boundaries.
    int32_t RowSize() const { return FRowSize; }
    uint8_t* Bits() const { return FBits.get(); }
    // Row 0 is the top row; Row must lie in [0, Height).
    uint8_t* Rows(int32_t Row) const { return FRows[static_cast<std::size_t>(Row)]; }

    // Clipped to the picture. The argument order is the engine's own.
    void FillRect(int32_t X, int32_t Y, TColor Color, int32_t AHeight, int32_t AWidth);
    // Each pixel of Dest's top-left W x H becomes the average of the F x F pixels of this
    // picture it stands for, per byte, rounded down. Clipped to both pictures.
    void ShrinkTo(TFastBMP& Dest, int32_t W, int32_t H, int32_t F) const;
    // Lays black-on-white text (its grey levels from Text's blue bytes, 255 paper, 0 ink) in
    // FontColor over the top-left W x H of this picture: paper keeps the pixel, ink replaces
    // it, a grey level g mixes (pixel * g + font * (255 - g)) / 256.
    void BlendText(const TFastBMP& Text, int32_t W, int32_t H, TColor FontColor);
    // The top-left W x H (clipped) as pixels for a canvas.
    TPixelTarget Area(int32_t W, int32_t H) const;

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FRowSize = 0;
    std::unique_ptr<uint8_t[]> FBits;
    std::vector<uint8_t*> FRows;
};

} // namespace nivora
