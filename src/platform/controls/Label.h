#pragma once

#include "platform/controls/CustomLabel.h"
#include "platform/core/Rect.h"

#include <string>

namespace nivora {

// A line of text in the control's font, from the top of the control, placed by Alignment.
// It fills its area with its Color unless it is Transparent, and takes its parent's colour
// until it is given one. "&" accelerator marks are not shown (the system hides their
// underline until the keyboard is used). AutoSize, on at first, fits the bounds to the text
// whenever the caption or the font changes; an alTop or alBottom label keeps its width.
class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* AOwner);

    void Loaded() override;

protected:
    void Paint() override;
    void AdjustBounds() override;
    void TextChanged() override { AdjustBounds(); }
    void FontChanged() override { AdjustBounds(); }

private:
    std::string ShownText() const;
    // Measured once per text and font.
    TPoint TextSize(const std::string& Text);

    std::string FMeasuredText;
    TFont FMeasuredFont;
    TPoint FMeasuredSize{-1, -1};
};

} // namespace nivora
