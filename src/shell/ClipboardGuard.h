#pragma once

#include "platform/Clipboard.h"

#include <cstdint>
#include <vector>

namespace nivora {

// Keeps the clipboard as it was when the saver window was made, against Print Screen and
// anything else that writes to it while the saver runs.
class TClipboardGuard {
public:
    // Copies every format on the clipboard whose data can be copied, and notes the clipboard's
    // sequence number. Raises EClipboardException when another program holds the clipboard;
    // the guard then has nothing saved.
    void Save();
    // When the clipboard has changed since Save or since the last Restore, clears it and puts
    // every saved format back (an empty copy leaves it empty); otherwise leaves it alone.
    // True when it rewrote the clipboard. Does nothing before a Save. Raises
    // EClipboardException when another program holds the clipboard.
    bool Restore();

    bool HasSaved() const { return FHasSaved; }
    const std::vector<TClipboardFormat>& SavedFormats() const { return FSavedFormats; }

private:
    std::vector<TClipboardFormat> FSavedFormats;
    uint32_t FSequenceNumber = 0;
    bool FHasSaved = false;
};

} // namespace nivora
