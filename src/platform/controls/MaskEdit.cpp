#include "platform/controls/MaskEdit.h"

namespace nivora {

void TMaskEdit::SetEditMask(const std::string& Value) {
    if (Value == FEditMask)
        return;
    FEditMask = Value;
    FMask = TEditMask(Value);
    if (FMask.MaxLength() > 0 && (MaxLength() == 0 || MaxLength() > FMask.MaxLength()))
        SetMaxLength(FMask.MaxLength());
    SetText(Text());
}

void TMaskEdit::SetText(const std::string& Value) {
    TEdit::SetText(FMask.Apply(Value));
}

void TMaskEdit::TakeWindowText(const std::string& Value) {
    // Keys and pastes are checked before they reach the window; anything else that got in
    // is taken out again.
    if (FMask.Fits(Value)) {
        TEdit::TakeWindowText(Value);
        return;
    }
    const std::string Before = Text();
    StoreCaption(Value); // what the window shows now, so that the next line goes to it
    SetCaption(FMask.Apply(Value));
    if (Text() != Before)
        Change();
}

bool TMaskEdit::CanPaste(const std::string& Value) const {
    if (!FMask.IsMasked())
        return true;
    // Control characters are keys, not text: a line end is refused like a letter.
    for (const char Ch : Value)
        if (static_cast<unsigned char>(Ch) < 32 || !FMask.AcceptsKey(Ch))
            return false;
    return true;
}

void TMaskEdit::KeyPress(char& Key) {
    TEdit::KeyPress(Key);
    if (Key != 0 && !FMask.AcceptsKey(Key))
        Key = 0;
}

} // namespace nivora
