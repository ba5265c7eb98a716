#include "shell/ClipboardGuard.h"

namespace nivora {

namespace {

// Holds the clipboard open, so that what is read or written is one state of it.
class THeldClipboard {
public:
    THeldClipboard() { Clipboard().Open(); }
    ~THeldClipboard() { Clipboard().Close(); }
    THeldClipboard(const THeldClipboard&) = delete;
    THeldClipboard& operator=(const THeldClipboard&) = delete;
};

} // namespace

void TClipboardGuard::Save() {
    FHasSaved = false;
    FSavedFormats.clear();
    THeldClipboard Held;
    for (const uint32_t Format : Clipboard().Formats())
        if (auto Data = Clipboard().GetData(Format))
            FSavedFormats.push_back({Format, std::move(*Data)});
    // Read while held: no other program can change it in between, and asking for a format
    // the system converts must not count as a change.
    FSequenceNumber = TClipboard::SequenceNumber();
    FHasSaved = true;
}

bool TClipboardGuard::Restore() {
    if (!FHasSaved || TClipboard::SequenceNumber() == FSequenceNumber)
        return false;
    {
        THeldClipboard Held;
        Clipboard().Clear();
        for (const TClipboardFormat& Saved : FSavedFormats)
            Clipboard().SetData(Saved.Format, Saved.Data);
    }
    // After closing: closing may count as a change of its own.
    FSequenceNumber = TClipboard::SequenceNumber();
    return true;
}

} // namespace nivora
