#pragma once

#include "scene/CreditLineStyle.h"
#include "text/SmoothTextEngine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nivora {

// The saver's line at the top of its window, in the credit line's style, drawn by the
// smoothed-text engine as the saver window's label draws it, into a 16-bit strip of the
// window's width.
class TCreditLine {
public:
    // Rows at scale 1; the line is Scale times taller, its text drawn at that size.
    static constexpr int32_t BaseHeight = TCreditLineStyle::Height;

    explicit TCreditLine(TSmoothTextEngine& Engine) : FEngine(Engine) {}

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t Value);
    int32_t Scale() const { return FScale; }
    void SetScale(int32_t Value);
    int32_t Height() const { return BaseHeight * FScale; }

    // Rows top-down, 2 * Width bytes each; painted when first asked after a change.
    const uint8_t* Pixels();
    std::ptrdiff_t Stride() const { return std::ptrdiff_t{FWidth} * 2; }

private:
    void Paint();

    TSmoothTextEngine& FEngine;
    std::string FCaption;
    int32_t FWidth = 0;
    int32_t FScale = 1;
    bool FPainted = false;
    std::vector<uint8_t> FPixels;
};

} // namespace nivora
