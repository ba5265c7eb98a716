#include "sprites/BitmapSprite.h"

#include "sprites/SpriteEngineError.h"
#include "sprites/SpriteSurface.h"

namespace nivora {

namespace {

// Integer sums wrap, as the platform's rectangle helpers do, instead of overflowing.
int32_t Wrapping(int64_t Value) {
    return static_cast<int32_t>(Value);
}

// The canvas depth that reads a bitmap format in place; false for formats it cannot read.
bool DepthOf(TPixelFormat Format, TBitDepth& Depth) {
    switch (Format) {
    case pf8bit:
        Depth = bd8;
        return true;
    case pf15bit:
        Depth = bd15;
        return true;
    case pf16bit:
        Depth = bd16;
        return true;
    default:
        return false;
    }
}

} // namespace

TBitmapSprite::TBitmapSprite(TBitmap* ABitmap) {
    TakeBitmap(ABitmap);
}

TBitmapSprite::~TBitmapSprite() = default;

void TBitmapSprite::TakeBitmap(TBitmap* ABitmap) {
    if (ABitmap == nullptr) {
        FBitmap = nullptr;
        return;
    }
    const int32_t W = ABitmap->Width();
    const int32_t H = ABitmap->Height();
    if (W % 4 != 0)
        throw EVantor("Bitmap Width must be a multiple of 4");
    // Asked before anything changes, so a bitmap without rows leaves the sprite as it was.
    uint8_t* const LastRow = ABitmap->ScanLine(H - 1);

    FBitmap = ABitmap;
    FDIBCanvas.SetWidth(W);
    FDIBCanvas.SetHeight(H);
    FDIBCanvas.SetBottomUp(true);
    FDIBCanvas.SetBits(LastRow);
    TBitDepth Depth;
    if (DepthOf(ABitmap->PixelFormat(), Depth))
        FDIBCanvas.SetBitDepth(Depth);

    FTransparent = ABitmap->Transparent();
    // A picture without columns has no bottom-left pixel to read.
    if (W > 0)
        FTransparentColorIndex = FDIBCanvas.Pixels(0, H - 1);
    FDIBCanvas.SetTransparentIndex(FTransparentColorIndex);
    UpdateFrameSize();
}

void TBitmapSprite::SetFramesX(int32_t Value) {
    FFramesX = Value;
    UpdateFrameSize();
    KeepCellInGrid();
}

void TBitmapSprite::SetFramesY(int32_t Value) {
    FFramesY = Value;
    UpdateFrameSize();
    KeepCellInGrid();
}

void TBitmapSprite::UpdateFrameSize() {
    const int32_t W = FBitmap ? FBitmap->Width() : 0;
    const int32_t H = FBitmap ? FBitmap->Height() : 0;
    if (FFramesX <= 0 || FFramesY <= 0) {
        FFrameWidth = W;
        FFrameHeight = H;
    } else {
        FFrameWidth = W / FFramesX;
        FFrameHeight = H / FFramesY;
    }
}

// The copy is not clipped to the source, so a cell outside the grid would be read from
// outside the picture: after a smaller grid is set, or when stepping runs without a grid.
// Such a cell starts again at 0.
void TBitmapSprite::KeepCellInGrid() {
    const int32_t Cols = FFramesX > 0 ? FFramesX : 1;
    const int32_t Rows = FFramesY > 0 ? FFramesY : 1;
    if (FFrameCol < 0 || FFrameCol >= Cols)
        FFrameCol = 0;
    if (FFrameRow < 0 || FFrameRow >= Rows)
        FFrameRow = 0;
}

int32_t TBitmapSprite::CellWidth() const {
    if (FBitmap == nullptr)
        return 0;
    return FFramesX > 0 ? FBitmap->Width() / FFramesX : FBitmap->Width();
}

int32_t TBitmapSprite::CellHeight() const {
    if (FBitmap == nullptr)
        return 0;
    return FFramesY > 0 ? FBitmap->Height() / FFramesY : FBitmap->Height();
}

void TBitmapSprite::GetBounds(TRect& ARect) {
    const TPoint P = Position();
    const int32_t Left = Wrapping(int64_t{P.X} - FFrameWidth / 2);
    const int32_t Top = Wrapping(int64_t{P.Y} - FFrameHeight / 2);
    ARect = TRect{Left, Top, Wrapping(int64_t{Left} + CellWidth() - 1),
                  Wrapping(int64_t{Top} + CellHeight() - 1)};
}

// The canvas reads the bitmap's memory in the layout taken with it: a bitmap replaced,
// resized or converted since, or a target of another pixel format, would be read past its
// end (the copy never converts).
bool TBitmapSprite::CanDraw(const TDIBCanvas& Target) const {
    TBitDepth Depth;
    return FBitmap != nullptr && DepthOf(FBitmap->PixelFormat(), Depth) &&
           Depth == FDIBCanvas.BitDepth() && Target.BitDepth() == Depth &&
           FBitmap->Bits() == FDIBCanvas.Bits() && FBitmap->Width() == FDIBCanvas.Width() &&
           FBitmap->Height() == FDIBCanvas.Height();
}

void TBitmapSprite::Render(TCanvas*, TDIBCanvas& ADibCanvas) {
    if (FAnimated) {
        ++FFrameTicks;
        if (FFrameTicks >= FAnimationInterval) {
            FFrameTicks = 0;
            if (FAnimationDirection == dirForward) {
                ++FFrameCol;
                if (FFrameCol == FFramesX) {
                    FFrameCol = 0;
                    ++FFrameRow;
                    if (FFrameRow == FFramesY)
                        FFrameRow = 0;
                }
            } else {
                --FFrameCol;
                if (FFrameCol < 0) {
                    FFrameCol = Wrapping(int64_t{FFramesX} - 1);
                    --FFrameRow;
                    if (FFrameRow < 0)
                        FFrameRow = Wrapping(int64_t{FFramesY} - 1);
                }
            }
        }
    }
    // Stepping without a whole grid leaves it.
    KeepCellInGrid();

    if (!CanDraw(ADibCanvas))
        return;
    // A sprite not yet on a surface is drawn unscrolled.
    TSpriteSurface* Surface = SpriteSurface();
    const TPoint P = Position();
    const int32_t X = Wrapping(int64_t{P.X} - (Surface ? Surface->OffsetX() : 0) - FFrameWidth / 2);
    const int32_t Y =
        Wrapping(int64_t{P.Y} - (Surface ? Surface->OffsetY() : 0) - FFrameHeight / 2);
    const int32_t CW = CellWidth();
    const int32_t CH = CellHeight();
    const int32_t Left = CW * FFrameCol;
    const int32_t Top = CH * FFrameRow;
    FDIBCanvas.SetTransparentIndex(FTransparentColorIndex);
    ADibCanvas.CopyRect(X, Y, FDIBCanvas, TRect{Left, Top, Left + CW, Top + CH}, FTransparent);
    if (Surface != nullptr && Surface->TracksDamageOf(ADibCanvas))
        Surface->Damage().Add(TRect{X, Y, Wrapping(int64_t{X} + CW), Wrapping(int64_t{Y} + CH)});
}

} // namespace nivora
