#include "shell/ClipboardGuard.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace nivora {

namespace {

// A clipboard another program holds is usually free again within moments; the saver must
// not wait longer than that.
constexpr int OpenTries = 5;
constexpr auto OpenRetryDelay = std::chrono::milliseconds(40);
constexpr uint32_t cfOemText = 7;
constexpr uint32_t Newest = UINT32_MAX;

// Holds a clipboard open, so that what is read or written is one state of it.
class THeldClipboard {
public:
    explicit THeldClipboard(TClipboard& Held) : FHeld(Held) {
        for (int Try = 0; Try < OpenTries && !FOpen; ++Try) {
            if (Try > 0)
                std::this_thread::sleep_for(OpenRetryDelay);
            try {
                FHeld.Open();
                FOpen = true;
            } catch (const EClipboardException&) {
            }
        }
    }
    ~THeldClipboard() {
        if (FOpen)
            FHeld.Close();
    }
    THeldClipboard(const THeldClipboard&) = delete;
    THeldClipboard& operator=(const THeldClipboard&) = delete;

    bool Open() const { return FOpen; }

private:
    TClipboard& FHeld;
    bool FOpen = false;
};

// Forms of one content that the system makes from each other: the first is the one its
// owner gave, and the system makes the others from it again when it is put back.
enum TKind { kOwn, kText, kPicture, kDrawing };

TKind KindOf(uint32_t Format) {
    switch (Format) {
    case cfText:
    case cfUnicodeText:
    case cfOemText:
        return kText;
    case cfDib:
    case cfDibV5:
        return kPicture;
    case cfMetafilePict:
    case cfEnhMetafile:
        return kDrawing;
    default:
        return kOwn;
    }
}

// Everything on the open clipboard that can be copied, each content once; none when it
// cannot all be held.
std::optional<std::vector<TClipboardFormat>> CopyOf(TClipboard& Open,
                                                    const std::vector<uint32_t>& Formats) {
    std::vector<TClipboardFormat> Copy;
    std::size_t Left = TClipboardGuard::MaxCopy;
    bool Taken[kDrawing + 1] = {};
    for (const uint32_t Format : Formats) {
        const TKind Kind = KindOf(Format);
        if (!TClipboard::FormatCanBeCopied(Format) || (Kind != kOwn && Taken[Kind]))
            continue;
        bool TooLarge = false;
        auto Data = Open.GetData(Format, Left, &TooLarge);
        if (TooLarge)
            return std::nullopt;
        if (!Data)
            continue;
        Taken[Kind] = true;
        Left -= std::min(Left, Data->size());
        Copy.push_back({Format, std::move(*Data)});
    }
    return Copy;
}

TClipboardLook LookAtOpen(TClipboard& Own, bool TakeCopy,
                          const std::vector<TPictureSize>& SaverSizes) {
    TClipboardLook Result;
    const std::vector<uint32_t> Formats = Own.Formats();
    Result.Empty = Formats.empty();
    Result.OnlyPicture = TClipboardGuard::OnlyAPicture(Formats);
    // Reading a format its owner renders on request waits on that owner.
    const bool Responds = Own.OwnerResponds();
    if (Result.OnlyPicture && Responds)
        Result.Picture = Own.PictureSize();
    if (TakeCopy && Responds && !TClipboardGuard::SaverPicture(Result, SaverSizes))
        Result.Copy = CopyOf(Own, Formats);
    // Read while held: no other program can change it in between, and an owner that
    // rendered on request has done so.
    Result.Sequence = TClipboard::SequenceNumber();
    return Result;
}

// Puts Content back over a picture of the saver that is still what the clipboard held at
// Sequence. Once the clipboard is cleared the content goes back even when the caller has
// stopped waiting: an empty clipboard would be worse than either.
bool PutBack(TClipboard& Own, const std::vector<TClipboardFormat>& Content, uint32_t Sequence,
             const std::vector<TPictureSize>& SaverSizes, const std::atomic<bool>* GivenUp) {
    THeldClipboard Held(Own);
    // Asking for the picture's size, and clearing, wait on its owner.
    if (!Held.Open() || TClipboard::SequenceNumber() != Sequence || !Own.OwnerResponds())
        return false;
    TClipboardLook Current;
    Current.OnlyPicture = TClipboardGuard::OnlyAPicture(Own.Formats());
    if (Current.OnlyPicture)
        Current.Picture = Own.PictureSize();
    if (!TClipboardGuard::SaverPicture(Current, SaverSizes) || (GivenUp && GivenUp->load()))
        return false;
    Own.Clear();
    for (const TClipboardFormat& Saved : Content)
        Own.SetData(Saved.Format, Saved.Data);
    return true;
}

} // namespace

struct TClipboardGuard::TReading {
    std::mutex Lock;
    std::condition_variable Done;
    bool AtStart = false;
    // Begun: a change noticed from now on needs a read of its own.
    bool Looking = false;
    bool Finished = false;
    // The clipboard let go again.
    bool Released = false;
    int32_t Notices = 0;
    // The clipboard's number when the newest of those notices came.
    uint32_t Noticed = 0;
    // What the clipboard's number was when it was read, or found busy.
    uint32_t Sequence = 0;
    std::optional<TClipboardLook> Result;
};

struct TClipboardGuard::TRestoring {
    std::mutex Lock;
    std::condition_variable Done;
    std::atomic<bool> GivenUp{false};
    bool Finished = false;
    bool Restored = false;
    uint32_t Sequence = 0;
};

TClipboardGuard::TClipboardGuard(std::chrono::milliseconds Moment,
                                 std::chrono::milliseconds RestoreWait)
    : FMoment(Moment), FRestoreWait(RestoreWait) {}

// Reads and a restore still under way finish on their own threads, with what they share.
TClipboardGuard::~TClipboardGuard() = default;

std::optional<TClipboardLook> TClipboardGuard::Look(bool TakeCopy,
                                                    const std::vector<TPictureSize>& SaverSizes) {
    TClipboard Own;
    THeldClipboard Held(Own);
    if (!Held.Open())
        return std::nullopt;
    return LookAtOpen(Own, TakeCopy, SaverSizes);
}

void TClipboardGuard::StartReading(bool AtStart) {
    const uint32_t Noticed = TClipboard::SequenceNumber();
    // Changes noticed before the newest read has begun are all seen by it.
    if (!AtStart && !FReadings.empty()) {
        TReading& Last = *FReadings.back();
        std::lock_guard Lock(Last.Lock);
        if (!Last.AtStart && !Last.Looking) {
            ++Last.Notices;
            Last.Noticed = Noticed;
            return;
        }
    }
    auto Reading = std::make_shared<TReading>();
    Reading->AtStart = AtStart;
    Reading->Notices = AtStart ? 0 : 1;
    Reading->Noticed = Noticed;
    // At the start a picture of the screen is the user's, taken before the saver.
    auto Sizes = AtStart ? std::vector<TPictureSize>{} : FSaverSizes;
    try {
        std::thread([Reading, Sizes = std::move(Sizes)] {
            {
                std::lock_guard Lock(Reading->Lock);
                Reading->Looking = true;
            }
            {
                TClipboard Own;
                THeldClipboard Held(Own);
                std::optional<TClipboardLook> Result;
                if (Held.Open())
                    Result = LookAtOpen(Own, true, Sizes);
                // Done before the clipboard is let go: whatever changes it next comes after.
                std::lock_guard Lock(Reading->Lock);
                Reading->Sequence = Result ? Result->Sequence : TClipboard::SequenceNumber();
                Reading->Result = std::move(Result);
                Reading->Finished = true;
            }
            {
                std::lock_guard Lock(Reading->Lock);
                Reading->Released = true;
            }
            Reading->Done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to read with: what the clipboard holds now is not known.
        Reading->Sequence = TClipboard::SequenceNumber();
        Reading->Finished = Reading->Released = true;
    }
    FReadings.push_back(std::move(Reading));
}

bool TClipboardGuard::TakeReadings(std::chrono::milliseconds Wait) {
    const auto Until = std::chrono::steady_clock::now() + Wait;
    std::vector<std::shared_ptr<TReading>> Finished;
    std::erase_if(FReadings, [&](const std::shared_ptr<TReading>& Reading) {
        std::unique_lock Lock(Reading->Lock);
        if (!Reading->Done.wait_until(Lock, Until, [&Reading] { return Reading->Finished; }))
            return false;
        // Finished, it only closes the clipboard: whoever reads on may open it then.
        Reading->Done.wait(Lock, [&Reading] { return Reading->Released; });
        Finished.push_back(Reading);
        return true;
    });
    for (const auto& Reading : Finished)
        Apply(*Reading);
    // Only the newest content can be put back, and only what came after it can stop that.
    const auto Content = LatestContent(Newest);
    if (Content != FSeen.end())
        FSeen.erase(FSeen.begin(), Content);
    return FReadings.empty();
}

void TClipboardGuard::Apply(TReading& Reading) {
    // Our own restore, noted when it was made.
    if (!Reading.AtStart && FOwnSequence && Reading.Sequence == *FOwnSequence)
        return;
    TSeen& Seen = FSeen[Reading.Sequence];
    Seen.Notices += Reading.Notices;
    // The clipboard changed again between the notice and the read (a thread not yet
    // scheduled, another program holding it): what was noticed was covered unread.
    if (!Reading.AtStart && Reading.Sequence != Reading.Noticed)
        ++Seen.Notices;
    if (!Reading.Result || Seen.Read)
        return;
    Seen.Read = true;
    Seen.SaverPicture = !Reading.AtStart && SaverPicture(*Reading.Result, FSaverSizes);
    if (!Seen.SaverPicture && Reading.Result->Copy)
        Seen.Copy =
            std::make_shared<const std::vector<TClipboardFormat>>(std::move(*Reading.Result->Copy));
}

std::map<uint32_t, TClipboardGuard::TSeen>::iterator
TClipboardGuard::LatestContent(uint32_t Sequence) {
    for (auto It = FSeen.upper_bound(Sequence); It != FSeen.begin();) {
        --It;
        if (!It->second.SaverPicture)
            return It;
    }
    return FSeen.end();
}

std::shared_ptr<const std::vector<TClipboardFormat>>
TClipboardGuard::ContentBefore(uint32_t Sequence) {
    const auto Content = LatestContent(Sequence);
    // Nothing read, what the clipboard holds now, or content that is not known or held.
    if (Content == FSeen.end() || Content->first == Sequence || !Content->second.Copy)
        return nullptr;
    // Between it and now only pictures of the saver were seen. A picture seen by the reads
    // of several changes covered the others before they could be read: the user's latest
    // content is lost then, and nothing older may come back in its stead.
    for (auto It = std::next(Content); It != FSeen.end() && It->first <= Sequence; ++It)
        if (It->second.Notices > 1)
            return nullptr;
    return Content->second.Copy;
}

bool TClipboardGuard::Save() {
    FStarted = true;
    FSeen.clear();
    FOwnSequence.reset();
    StartReading(true);
    return TakeReadings(FMoment) && HasSaved();
}

void TClipboardGuard::ClipboardChanged() {
    if (ReadChanges(1))
        TakeReadings(FMoment);
}

void TClipboardGuard::QueuedChangesNoticed(int32_t Count) {
    ReadChanges(Count);
}

bool TClipboardGuard::ReadChanges(int32_t Count) {
    // Our own restore's notice calls for no read.
    if (!FStarted || (FOwnSequence && TClipboard::SequenceNumber() == *FOwnSequence))
        return false;
    for (int32_t Notice = 0; Notice < Count; ++Notice)
        StartReading(false);
    return true;
}

bool TClipboardGuard::Settle(std::chrono::milliseconds Limit) {
    const auto Until = std::chrono::steady_clock::now() + Limit;
    if (!TakeReadings(Limit))
        return false;
    if (!FRestoring)
        return true;
    std::unique_lock Lock(FRestoring->Lock);
    return FRestoring->Done.wait_until(Lock, Until, [this] { return FRestoring->Finished; });
}

bool TClipboardGuard::Restore() {
    if (!FStarted)
        return false;
    if (FRestoring) {
        // One given up on earlier may still be waiting on the clipboard's owner.
        std::lock_guard Lock(FRestoring->Lock);
        if (!FRestoring->Finished)
            return false;
    }
    FRestoring.reset();
    // A read still under way may be of content newer than the one at hand.
    if (!TakeReadings(FMoment))
        return false;
    const uint32_t Now = TClipboard::SequenceNumber();
    if (FOwnSequence && Now == *FOwnSequence)
        return false;
    const auto Content = ContentBefore(Now);
    if (!Content)
        return false;
    bool Restored = false;
    uint32_t After = 0;
    if (TClipboard::OwnedByThisThread()) {
        // Clearing calls this thread's own window: nothing to wait for, and no other thread
        // could clear it while this one waits.
        Restored = PutBack(Clipboard(), *Content, Now, FSaverSizes, nullptr);
        After = TClipboard::SequenceNumber();
    } else {
        // Clearing waits for the owner's answer, without a limit: on a thread of its own.
        auto Restoring = std::make_shared<TRestoring>();
        try {
            std::thread([Restoring, Content, Now, Sizes = FSaverSizes] {
                bool Done = false;
                {
                    TClipboard Own;
                    Done = PutBack(Own, *Content, Now, Sizes, &Restoring->GivenUp);
                }
                const uint32_t Sequence = TClipboard::SequenceNumber();
                {
                    std::lock_guard Lock(Restoring->Lock);
                    Restoring->Restored = Done;
                    Restoring->Sequence = Sequence;
                    Restoring->Finished = true;
                }
                Restoring->Done.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        FRestoring = Restoring;
        std::unique_lock Lock(Restoring->Lock);
        if (!Restoring->Done.wait_for(Lock, FRestoreWait,
                                      [&Restoring] { return Restoring->Finished; })) {
            // The owner does not let go in time: the clipboard stays as it is.
            Restoring->GivenUp = true;
            return false;
        }
        Restored = Restoring->Restored;
        After = Restoring->Sequence;
    }
    if (!Restored)
        return false;
    // Read after closing: closing may count as a change of its own.
    FOwnSequence = After;
    FSeen[After] = TSeen{true, false, 0, Content};
    FSeen.erase(FSeen.begin(), FSeen.find(After));
    return true;
}

bool TClipboardGuard::HasSaved() {
    TakeReadings(std::chrono::milliseconds(0));
    const auto Content = LatestContent(Newest);
    return Content != FSeen.end() && Content->second.Copy;
}

std::vector<TClipboardFormat> TClipboardGuard::SavedFormats() {
    TakeReadings(std::chrono::milliseconds(0));
    const auto Content = LatestContent(Newest);
    return Content != FSeen.end() && Content->second.Copy ? *Content->second.Copy
                                                          : std::vector<TClipboardFormat>{};
}

bool TClipboardGuard::OnlyAPicture(const std::vector<uint32_t>& Formats) {
    const auto IsPicture = [](uint32_t F) { return F == cfBitmap || F == cfDib || F == cfDibV5; };
    const auto IsPictureForm = [&IsPicture](uint32_t F) { return IsPicture(F) || F == cfPalette; };
    return std::any_of(Formats.begin(), Formats.end(), IsPicture) &&
           std::all_of(Formats.begin(), Formats.end(), IsPictureForm);
}

bool TClipboardGuard::SaverPicture(const TClipboardLook& Look,
                                   const std::vector<TPictureSize>& Sizes) {
    return Look.OnlyPicture && Look.Picture &&
           std::find(Sizes.begin(), Sizes.end(), *Look.Picture) != Sizes.end();
}

} // namespace nivora
