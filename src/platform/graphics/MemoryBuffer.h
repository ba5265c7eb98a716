#pragma once

#include "platform/graphics/OffscreenBuffer.h"
#include "platform/graphics/Stretch.h"

#include <optional>
#include <string>
#include <vector>

namespace nivora {

// A canvas over plain memory that keeps a record of the text written on it.
class TMemoryCanvas : public TCanvas {
public:
    struct TTextCall {
        int32_t X, Y;
        std::string Text;
        TFont Font;
        TBrush Brush;
    };
    struct TRectangleCall {
        TRect R;
        TPen Pen;
        TBrush Brush;
    };

    // What it records is in the pixels' coordinates, whatever the origin.
    explicit TMemoryCanvas(const TPixelTarget& Pixels)
        : FPixels(Pixels), FClip{0, 0, Pixels.Width, Pixels.Height} {}
    TRect ClipRect() const override { return Moved(FClip, -Origin().X, -Origin().Y); }
    void FillRect(const TRect& R) override { FFilled.push_back(OnPixels(R)); }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        FText.push_back({X + Origin().X, Y + Origin().Y, Text, Font(), Brush()});
    }
    void StretchDraw(const TRect& R, const TBitmap& Graphic) override {
        nivora::StretchDraw(FPixels, FClip, OnPixels(R), Graphic);
    }
    void Rectangle(const TRect& R) override {
        FRectangles.push_back({OnPixels(R), Pen(), Brush()});
    }
    // Converts through a bitmap of the pixels' format; pf8bit pixels read as grey levels,
    // since no palette is known here.
    void ReadPixels(int32_t X, int32_t Y, const TPixelTarget& Dest) override;

    const std::vector<TTextCall>& TextCalls() const { return FText; }
    const std::vector<TRect>& FilledRects() const { return FFilled; }
    const std::vector<TRectangleCall>& RectangleCalls() const { return FRectangles; }

private:
    static TRect Moved(TRect R, int32_t DX, int32_t DY) {
        OffsetRect(R, DX, DY);
        return R;
    }
    TRect OnPixels(const TRect& R) const { return Moved(R, Origin().X, Origin().Y); }

    TPixelTarget FPixels;
    TRect FClip;
    std::vector<TTextCall> FText;
    std::vector<TRect> FFilled;
    std::vector<TRectangleCall> FRectangles;
};

// An off-screen buffer with no window behind it: for tests and headless runs.
class TMemoryBuffer : public IOffscreenBuffer {
public:
    void* Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                const TPaletteEntries* Colors) override;
    void Free() override;
    TCanvas* Canvas() override { return FCanvas.get(); }
    void Present(int32_t Width, int32_t Height) override;
    void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) override;
    void SelectPalette(void* PaletteHandle) override { FSelectedPalettes.push_back(PaletteHandle); }

    // The colour table given to the last Build, if it had one.
    const std::optional<TPaletteEntries>& Colors() const { return FColors; }
    const std::vector<void*>& SelectedPalettes() const { return FSelectedPalettes; }

    TMemoryCanvas* MemoryCanvas() const { return FCanvas.get(); }
    int32_t BuildCount() const { return FBuildCount; }
    int32_t PresentCount() const { return FPresentCount; }
    // What the last present copied: the whole frame as one rectangle when it went whole.
    const std::vector<TRect>& PresentedRects() const { return FPresentedRects; }
    // Fails every Build from now on, as an exhausted system would.
    void SetFailBuilds(bool Value) { FFailBuilds = Value; }

private:
    std::vector<uint32_t> FStorage;
    std::unique_ptr<TMemoryCanvas> FCanvas;
    std::optional<TPaletteEntries> FColors;
    std::vector<void*> FSelectedPalettes;
    int32_t FBuildCount = 0;
    int32_t FPresentCount = 0;
    std::vector<TRect> FPresentedRects;
    bool FFailBuilds = false;
};

} // namespace nivora
