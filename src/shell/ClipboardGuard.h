#pragma once

#include "platform/system/Clipboard.h"

#include <chrono>
#include <cstdint>
#include <map>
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
// The clipboard is read on threads of their own: an owner that renders a format only when
// asked, or a huge copy, must not hold up the saver. The saver waits for a read only a
// moment; a read that takes longer counts once it is done. Every read carries the
// clipboard's sequence number, so a read that ends late never stands for content older or
// newer than what it saw: the newest content read is what would be put back, and a picture
// of the saver that covered a change before it could be read puts nothing older back.
class TClipboardGuard {
public:
    static constexpr std::chrono::milliseconds DefaultMoment{150};
    // The longest a restore may take: an owner that answered at first may stop answering
    // while the clipboard is cleared, and the saver must still end.
    static constexpr std::chrono::milliseconds RestoreLimit{400};
    // Copies larger than this in all are not held: such content cannot be put back.
    static constexpr std::size_t MaxCopy = 16u << 20;

    explicit TClipboardGuard(std::chrono::milliseconds Moment = DefaultMoment,
                             std::chrono::milliseconds RestoreWait = RestoreLimit);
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
    // Count notices of changes made before a Restore that follows at once (notices still
    // queued at the end): their reads all see the clipboard as it is now, so they are only
    // started here, and the Restore waits for them its one moment.
    void QueuedChangesNoticed(int32_t Count);
    // When the clipboard holds nothing but a picture of the saver placed since Save, puts the
    // user's latest content back (an empty one leaves it empty). True when it rewrote the
    // clipboard. Gives up quietly on a clipboard that stays busy, an owner that does not
    // answer in time, or content it could not hold; never waits longer than a moment for
    // reads under way and RestoreLimit for the clipboard itself.
    bool Restore();
    // Waits up to Limit for reads and a restore under way; true when none is left.
    bool Settle(std::chrono::milliseconds Limit);

    // Whether there is content to put back, and what: the newest content read so far.
    bool HasSaved();
    std::vector<TClipboardFormat> SavedFormats();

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
    struct TRestoring;

private:
    // What the reads saw at one sequence number.
    struct TSeen {
        // False: the clipboard stayed busy, and what it held then is not known.
        bool Read = false;
        bool SaverPicture = false;
        // How many changes this state stands for: the notices its reads answer, and one more
        // for each read that found the clipboard changed since its notice. More than one
        // means changes before it were covered before they could be read.
        int32_t Notices = 0;
        // None when not known or too large to hold.
        std::shared_ptr<const std::vector<TClipboardFormat>> Copy;
    };

    void StartReading(bool AtStart);
    // Starts the reads of Count changes noticed; false when none is called for.
    bool ReadChanges(int32_t Count);
    // Takes in every finished read; with Wait, waits up to it for those under way first.
    // False while some are still under way.
    bool TakeReadings(std::chrono::milliseconds Wait);
    void Apply(TReading& Reading);
    // The newest state that is not a picture of the saver, up to Sequence.
    std::map<uint32_t, TSeen>::iterator LatestContent(uint32_t Sequence);
    // What Restore would put back over a picture of the saver at Sequence; none when nothing
    // may be put back.
    std::shared_ptr<const std::vector<TClipboardFormat>> ContentBefore(uint32_t Sequence);

    std::chrono::milliseconds FMoment;
    std::chrono::milliseconds FRestoreWait;
    std::vector<TPictureSize> FSaverSizes;
    // Reads under way, oldest first.
    std::vector<std::shared_ptr<TReading>> FReadings;
    std::shared_ptr<TRestoring> FRestoring;
    // What finished reads saw, by sequence number: the newest content and what came after it.
    std::map<uint32_t, TSeen> FSeen;
    bool FStarted = false;
    // After our own restore, so that its notice is not taken for the user's content.
    std::optional<uint32_t> FOwnSequence;
};

} // namespace nivora
