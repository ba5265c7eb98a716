#pragma once

#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/graphics/RowView.h"
#include "raster/BitDepth.h"
#include "raster/CanvasClip.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace nivora {

// A drawing object laid over pixel memory with the row layout of a DIB: rows of Width
// pixels with no padding, 1 byte (bd8) or one little-endian 16-bit word (bd15, bd16) a
// pixel. It never owns that memory (unless OwnsBits) and never converts colours: a colour
// index is stored as it is (its low byte in bd8).
class TDIBCanvas {
public:
    TDIBCanvas();
    TDIBCanvas(const TDIBCanvas&) = delete;
    TDIBCanvas& operator=(const TDIBCanvas&) = delete;
    virtual ~TDIBCanvas();

    int32_t Width() const { return FWidth; }
    // Raises EInvalidWidth when the value leaves a positive remainder on division by 4;
    // ignored while OwnsBits.
    void SetWidth(int32_t Value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t Value);
    TBitDepth BitDepth() const { return FBitDepth; }
    void SetBitDepth(TBitDepth Value);

    int32_t RowBytes16() const { return FRowBytes16; }
    int32_t PixelCount() const { return FPixelCount; }
    int32_t BufferSize() const { return FBufferSize; }
    int32_t BytesPerPixel() const { return FBytesPerPixel; }

    bool BottomUp() const { return FBottomUp; }
    void SetBottomUp(bool Value) { FBottomUp = Value; }
    uint16_t PenColor() const { return FPenColor; }
    void SetPenColor(uint16_t Value) { FPenColor = Value; }
    uint16_t TransparentIndex() const { return FTransparentIndex; }
    void SetTransparentIndex(uint16_t Value) { FTransparentIndex = Value; }
    uint8_t* Bits() const { return FBits; }
    void SetBits(void* Value) { FBits = static_cast<uint8_t*>(Value); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    bool OwnsBits() const { return FOwnsBits; }
    // Only for memory reserved with AllocatePages: FreeBits hands it back.
    void SetOwnsBits(bool Value) { FOwnsBits = Value; }

    std::vector<std::unique_ptr<TObject>>& OwnedObjects() { return FOwnedObjects; }

    // (0, 0, Width - 1, Height - 1): right and bottom name the last column and row.
    TRect BoundsRect() const { return Clip().Bounds(); }

    // The rows as seen from above, whichever way the memory runs: the one row address rule
    // for the canvas and for code that draws into its memory directly.
    TRowView Rows() const { return TRowView::Over(FBits, RowLength(), FWidth, FHeight, FBottomUp); }

    // The clip rules the canvas draws by, for code that draws into Rows() itself.
    TCanvasClip Clip() const { return TCanvasClip{FWidth, FHeight}; }

    // Unchecked access: callers keep 0 <= X < Width and 0 <= Y < Height.
    uint16_t Pixels(int32_t X, int32_t Y) const {
        const uint8_t* P = PixelAddress(X, Y);
        if (FBitDepth == bd8)
            return *P;
        uint16_t W;
        std::memcpy(&W, P, sizeof W);
        return W;
    }
    void SetPixels(int32_t X, int32_t Y, uint16_t Color) { Store(PixelAddress(X, Y), Color); }

    // Writes only inside the half-open bounds: the last column and row are left alone.
    void PutPixel(int32_t X, int32_t Y, uint16_t Color) {
        if (Clip().PointVisible(X, Y))
            SetPixels(X, Y, Color);
    }

    void MoveTo(int32_t X, int32_t Y) { FPenPos = TPoint{X, Y}; }
    // Draws the visible part of PenPos -> (X, Y) in PenColor; PenPos becomes (X, Y).
    void LineTo(int32_t X, int32_t Y);
    void Fill(uint16_t Color);

    // Copies SourceRect (half-open) of Source to (X, Y): the rectangle is first cut to
    // Source's pixels (the block moves with its cut top-left corner), then to this canvas,
    // where at least two of its columns and two of its rows must land or nothing is drawn.
    // With Transparent, source pixels equal to Source's TransparentIndex are skipped. A
    // source whose pixels are of another size draws nothing, as other input that cannot be
    // drawn does; a bd15 and a bd16 canvas copy words as they are.
    void CopyRect(int32_t X, int32_t Y, const TDIBCanvas& Source, const TRect& SourceRect,
                  bool Transparent);

    // Moves outside end points onto the edges of R (edges inclusive), one pass; true when
    // the resulting segment lies inside R.
    static bool ClipLine(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, const TRect& R);
    // Y values are memory rows; no clipping.
    void DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint16_t Color);

    static void FillBytes(void* Dest, int32_t Count, uint8_t Value);
    static void FillWords(void* Dest, int32_t Count, uint16_t Value);

    void FreeBits();
    void ClearObjects();

private:
    void UpdateSizes();
    int32_t RowLength() const { return FBitDepth == bd8 ? FWidth : FRowBytes16; }
    std::ptrdiff_t PixelBytes() const { return FBitDepth == bd8 ? 1 : 2; }
    uint8_t* PixelAddress(int32_t X, int32_t Y) const { return Rows().At(X, Y, PixelBytes()); }
    void Store(uint8_t* P, uint16_t Color) const {
        if (FBitDepth == bd8)
            *P = static_cast<uint8_t>(Color);
        else
            std::memcpy(P, &Color, sizeof Color);
    }

    int32_t FWidth = 0;
    int32_t FRowBytes16 = 0;
    int32_t FHeight = 0;
    bool FBottomUp = false;
    uint16_t FPenColor = 0;
    uint16_t FTransparentIndex = 0;
    uint8_t* FBits = nullptr;
    TPoint FPenPos;
    std::vector<std::unique_ptr<TObject>> FOwnedObjects;
    bool FOwnsBits = false;
    TBitDepth FBitDepth = bd8;
    int32_t FBufferSize = 0;
    int32_t FPixelCount = 0;
    int32_t FBytesPerPixel = 0;
};

} // namespace nivora
