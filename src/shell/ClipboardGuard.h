#pragma once

#include "platform/system/Clipboard.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nivora {

// What one look at the clipboard saw.
struct TClipboardLook {
    uint32_t Sequence = 0;
    bool Empty = false;
    // Set when it holds nothing but a picture: its size, where the picture tells it.
    bool OnlyPicture = false;
    std::optional<TPictureSize> Picture;
    // Its content, when a copy was asked for and everything of it could be held.
    std::optional<std::vector<TClipboardFormat>> Copy;
};

// Undoes a picture of the saver put on the clipboard while it runs (Print Screen where
// another program holds the key, Alt+Print Screen): it puts back the user's latest content
// from before that picture. Everything else that lands on the clipboard meanwhile belongs to
// the user and stays, and becomes what would be put back.
//
// The clipboard is read on a thread of its own: an owner that renders a format only when
// asked, or a huge copy, must not hold up the saver. The saver waits for a read only a
// moment; a read that takes longer counts when it is done.
class TClipboardGuard {
public:
    static constexpr std::chrono::milliseconds DefaultMoment{150};
    // Copies larger than this in all are not held: such content cannot be put back.
    static constexpr std::size_t MaxCopy = 16u << 20;

    explicit TClipboardGuard(std::chrono::milliseconds Moment = DefaultMoment);
    ~TClipboardGuard();
    TClipboardGuard(const TClipboardGuard&) = delete;
    TClipboardGuard& operator=(const TClipboardGuard&) = delete;

    // The sizes a picture of the saver has: its window's and each monitor's.
    void SetSaverSizes(std::vector<TPictureSize> Sizes) { FSaverSizes = std::move(Sizes); }

    // Starts guarding: what is on the clipboard now is what would be put back. True when it
    // was read within the moment.
    bool Save();
    // The system's notice of a change: content that is not the saver's picture becomes what
    // would be put back; a cleared clipboard, nothing.
    void ClipboardChanged();
    // When the clipboard holds nothing but a picture of the saver placed since Save, puts the
    // user's latest content back (an empty one leaves it empty). True when it rewrote the
    // clipboard. Gives up quietly on a clipboard that stays busy, an owner that does not
    // answer, or content it could not hold.
    bool Restore();
    // Waits up to Limit for a read under way; true when none is left.
    bool Settle(std::chrono::milliseconds Limit);

    // Whether there is content to put back, and what.
    bool HasSaved() const { return FSaved.has_value(); }
    const std::vector<TClipboardFormat>& SavedFormats() const;

    // What a screenshot leaves: a bitmap, with the forms the system converts it to.
    static bool OnlyAPicture(const std::vector<uint32_t>& Formats);
    // Whether Look is a picture of the saver: only a picture, of one of Sizes.
    static bool SaverPicture(const TClipboardLook& Look, const std::vector<TPictureSize>& Sizes);
    // One look at the clipboard through a clipboard object of the calling thread's own; with
    // TakeCopy its content is copied too, unless it is a picture of one of SaverSizes. None
    // when another program holds the clipboard past a few brief tries.
    static std::optional<TClipboardLook> Look(bool TakeCopy,
                                              const std::vector<TPictureSize>& SaverSizes);

    struct TReading;

private:
    // Takes in a finished read; false while it is still under way.
    bool TakeReading(std::chrono::milliseconds Wait);
    void Apply(const std::optional<TClipboardLook>& Look, bool AtStart);
    void StartReading(bool AtStart);

    std::chrono::milliseconds FMoment;
    std::vector<TPictureSize> FSaverSizes;
    std::optional<std::vector<TClipboardFormat>> FSaved;
    std::shared_ptr<TReading> FReading;
    bool FReadingAtStart = false;
    bool FStarted = false;
    uint32_t FStartSequence = 0;
    // The clipboard as the last read saw it.
    uint32_t FSeenSequence = 0;
    // After our own restore, so that its notice is not taken for the user's content.
    std::optional<uint32_t> FOwnSequence;
};

} // namespace nivora
