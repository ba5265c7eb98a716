#pragma once

#include <cstdint>
#include <string>

namespace nivora {

// An edit mask "mask;save-literals;blank", as far as a field of digits needs one: each '0' or
// '9' of the mask is the place of one digit, which may be left out; '\' makes the next
// character a literal, as is every other character. Literals are neither typed nor part of
// the text, so the text is the digits alone, one per place at most. An empty mask takes any
// text.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const std::string& Mask);

    bool IsMasked() const { return FMasked; }
    // How many characters the text may have; 0 for no limit.
    int32_t MaxLength() const { return FPlaces; }
    // Whether the user may type Ch: control characters (erasing, the clipboard keys) always.
    bool AcceptsKey(char Ch) const;
    // Whether Text is a text of the mask as it stands.
    bool Fits(const std::string& Text) const;
    // The characters of Text the mask takes, in their order, as many as there are places.
    std::string Apply(const std::string& Text) const;

private:
    bool FMasked = false;
    int32_t FPlaces = 0;
};

} // namespace nivora
