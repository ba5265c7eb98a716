#pragma once

#include "platform/controls/Edit.h"
#include "platform/controls/EditMask.h"

#include <string>

namespace nivora {

// An edit whose text must fit an edit mask (see TEditMask): characters the mask does not
// take are refused as they are typed or pasted, and dropped from text set by the program.
class TMaskEdit : public TEdit {
public:
    explicit TMaskEdit(TComponent* AOwner) : TEdit(AOwner) {}

    const std::string& EditMask() const { return FEditMask; }
    // Also limits MaxLength to the mask's places, and keeps of Text what fits.
    void SetEditMask(const std::string& Value);
    bool IsMasked() const { return FMask.IsMasked(); }

    // Keeps what the mask takes of Value.
    void SetText(const std::string& Value) override;
    void TakeWindowText(const std::string& Value) override;
    // A paste is taken whole or not at all.
    bool CanPaste(const std::string& Value) const;

    void KeyPress(char& Key) override;

private:
    std::string FEditMask;
    TEditMask FMask;
};

} // namespace nivora
