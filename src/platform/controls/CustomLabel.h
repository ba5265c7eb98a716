#pragma once

#include "platform/controls/Alignment.h"
#include "platform/controls/Control.h"

namespace nivora {

// The properties a text label has beyond those of every control. It paints nothing itself;
// classes below draw the caption their own way.
class TCustomLabel : public TControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // The bounds follow the caption (see AdjustBounds).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // Shows what lies beneath it instead of filling its area with Color.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // "&" marks the next character as the accelerator, "&&" stands for "&".
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);

protected:
    // Fits the bounds to the caption when AutoSize is on; a class that measures its text does
    // it here. Runs when AutoSize is switched on, unless the label is loading.
    virtual void AdjustBounds() {}

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};

} // namespace nivora
