#pragma once

#include "platform/system/Clipboard.h"

#include <cstdint>
#include <vector>

namespace nivora {

// Undoes a picture of the saver put on the clipboard while it runs (Print Screen where
// another program holds the key, Alt+Print Screen). Everything else that lands on the
// clipboard meanwhile belongs to the user and stays.
class TClipboardGuard {
public:
    // Copies every format on the clipboard whose data can be copied, and notes the
    // clipboard's sequence number. When another program holds the clipboard past a few
    // brief tries, or its owner does not answer, the guard goes without: false, nothing saved.
    bool Save();
    // When the clipboard has changed since Save or the last Restore and now holds nothing
    // but a picture, clears it and puts every saved format back (an empty copy leaves it
    // empty). True when it rewrote the clipboard. Does nothing before a Save, and gives up
    // quietly on a clipboard that stays busy or an owner that does not answer.
    bool Restore();

    bool HasSaved() const { return FHasSaved; }
    const std::vector<TClipboardFormat>& SavedFormats() const { return FSavedFormats; }

    // What a screenshot leaves: a bitmap, with the forms the system converts it to.
    static bool OnlyAPicture(const std::vector<uint32_t>& Formats);

private:
    std::vector<TClipboardFormat> FSavedFormats;
    uint32_t FSequenceNumber = 0;
    bool FHasSaved = false;
};

} // namespace nivora
