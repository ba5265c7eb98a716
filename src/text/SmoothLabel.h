#pragma once

#include "platform/controls/CustomLabel.h"
#include "text/SmoothTextEngine.h"

#include <cstddef>
#include <string>

namespace nivora {

// A label whose caption is drawn in smoothed glyphs by the text engine. With WordWrap the
// caption breaks after a space (dropped), "-" or "/" (kept) where the next word would not fit;
// with ShowAccelChar "&" underlines the character after it and "&&" shows "&". Sizing and
// wrapping measure the caption without those marks, shown or not. It paints every pixel
// itself: its Color, or with Transparent what its parent paints beneath it.
class TSmoothLabel : public TCustomLabel {
public:
    // The font's name becomes "Arial".
    explicit TSmoothLabel(TComponent* AOwner);

    void Loaded() override;

    bool WordWrap() const { return FWordWrap; }
    // Switching it on switches AutoSize off.
    void SetWordWrap(bool Value);

    // The engine the label measures and draws with: the process-wide one unless another
    // (which must outlive the label) is given; nullptr goes back to the process-wide one.
    TSmoothTextEngine& TextEngine() const;
    void SetTextEngine(TSmoothTextEngine* Value);

    // With AutoSize: the caption's width and its height plus a tenth and one, keeping the
    // right edge or centre where the alignment says. Aligned labels do not size themselves.
    void AdjustBounds() override;

protected:
    void Paint() override;

private:
    void PaintBackground(TCanvas& C);
    void PaintParentBeneath(TCanvas& C);
    TPoint ComputeOrigin(TCanvas& C);
    void DrawCaption(TCanvas& C, int32_t X, int32_t Y);
    void DrawLine(TCanvas& C, const std::string& Line, int32_t X, int32_t Y);

    bool FWordWrap = false;
    TSmoothTextEngine* FTextEngine = nullptr;
};

// S without its accelerator marks: each "&" that stands first or follows a character other
// than "&" goes, so "a&&b" becomes "a&b" and "&File" becomes "File".
std::string StripAccelerators(const std::string& S);
// The characters after S[Index] up to the next space (left out) or the next "-" or "/"
// (kept), or to the end of S.
std::string NextWord(const std::string& S, std::size_t Index);

} // namespace nivora
