#include "shell/ClipboardGuard.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace nivora {

namespace {

// A clipboard another program holds is usually free again within moments; the saver must
// not wait longer than that.
constexpr int OpenTries = 5;
constexpr auto OpenRetryDelay = std::chrono::milliseconds(40);

// Holds the clipboard open, so that what is read or written is one state of it.
class THeldClipboard {
public:
    THeldClipboard() {
        for (int Try = 0; Try < OpenTries && !FOpen; ++Try) {
            if (Try > 0)
                std::this_thread::sleep_for(OpenRetryDelay);
            try {
                Clipboard().Open();
                FOpen = true;
            } catch (const EClipboardException&) {
            }
        }
    }
    ~THeldClipboard() {
        if (FOpen)
            Clipboard().Close();
    }
    THeldClipboard(const THeldClipboard&) = delete;
    THeldClipboard& operator=(const THeldClipboard&) = delete;

    bool Open() const { return FOpen; }

private:
    bool FOpen = false;
};

} // namespace

bool TClipboardGuard::Save() {
    FHasSaved = false;
    FSavedFormats.clear();
    THeldClipboard Held;
    // Reading a format its owner renders on demand would wait on that owner.
    if (!Held.Open() || !Clipboard().OwnerResponds())
        return false;
    for (const uint32_t Format : Clipboard().Formats())
        if (auto Data = Clipboard().GetData(Format))
            FSavedFormats.push_back({Format, std::move(*Data)});
    // Read while held: no other program can change it in between, and asking for a format
    // the system converts must not count as a change.
    FSequenceNumber = TClipboard::SequenceNumber();
    FHasSaved = true;
    return true;
}

bool TClipboardGuard::Restore() {
    if (!FHasSaved || TClipboard::SequenceNumber() == FSequenceNumber)
        return false;
    {
        THeldClipboard Held;
        // Clearing tells the owner, and waits for it.
        if (!Held.Open() || !OnlyAPicture(Clipboard().Formats()) || !Clipboard().OwnerResponds())
            return false;
        Clipboard().Clear();
        for (const TClipboardFormat& Saved : FSavedFormats)
            Clipboard().SetData(Saved.Format, Saved.Data);
    }
    // After closing: closing may count as a change of its own.
    FSequenceNumber = TClipboard::SequenceNumber();
    return true;
}

bool TClipboardGuard::OnlyAPicture(const std::vector<uint32_t>& Formats) {
    const auto IsPicture = [](uint32_t F) { return F == cfBitmap || F == cfDib || F == cfDibV5; };
    const auto IsPictureForm = [&IsPicture](uint32_t F) { return IsPicture(F) || F == cfPalette; };
    return std::any_of(Formats.begin(), Formats.end(), IsPicture) &&
           std::all_of(Formats.begin(), Formats.end(), IsPictureForm);
}

} // namespace nivora
