#pragma once

#include "platform/controls/Control.h"

#include <cstdint>
#include <string>

namespace nivora {

// A line of text for the user to edit: the system's edit control on Windows. Text is the
// control's Caption.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);

    const std::string& Text() const { return Caption(); }
    // Fires OnChange when the text changes.
    virtual void SetText(const std::string& Value);
    // How many characters the user may type; 0 for no limit. Text set by the program is not
    // cut to it.
    int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t Value);

    // The window's text after the user changed it (typed, pasted, cut): taken as Text without
    // being sent back.
    virtual void TakeWindowText(const std::string& Value);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    int32_t FMaxLength = 0;
};

} // namespace nivora
