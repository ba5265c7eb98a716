#include "shell/ClipboardGuard.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace nivora {

namespace {

// A clipboard another program holds is usually free again within moments; the saver must
// not wait longer than that.
constexpr int OpenTries = 5;
constexpr auto OpenRetryDelay = std::chrono::milliseconds(40);
constexpr uint32_t cfOemText = 7;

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

bool IsText(uint32_t Format) {
    return Format == cfText || Format == cfUnicodeText || Format == cfOemText;
}

// Everything on the open clipboard that can be copied; none when it cannot all be held.
std::optional<std::vector<TClipboardFormat>> CopyOf(TClipboard& Open,
                                                    const std::vector<uint32_t>& Formats) {
    std::vector<TClipboardFormat> Copy;
    std::size_t Left = TClipboardGuard::MaxCopy;
    bool TextTaken = false;
    for (const uint32_t Format : Formats) {
        // The first text form is the one its owner gave; the system makes the others from it,
        // again when it is put back.
        if (!TClipboard::FormatCanBeCopied(Format) || (IsText(Format) && TextTaken))
            continue;
        if (const auto Size = Open.DataSize(Format); Size && *Size > Left)
            return std::nullopt;
        auto Data = Open.GetData(Format, Left);
        if (!Data)
            continue;
        TextTaken = TextTaken || IsText(Format);
        Left -= std::min(Left, Data->size());
        Copy.push_back({Format, std::move(*Data)});
    }
    return Copy;
}

} // namespace

struct TClipboardGuard::TReading {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::optional<TClipboardLook> Result;
};

TClipboardGuard::TClipboardGuard(std::chrono::milliseconds Moment) : FMoment(Moment) {}

// A read still under way finishes on its own thread and is dropped.
TClipboardGuard::~TClipboardGuard() = default;

std::optional<TClipboardLook> TClipboardGuard::Look(bool TakeCopy,
                                                    const std::vector<TPictureSize>& SaverSizes) {
    TClipboard Own;
    THeldClipboard Held(Own);
    if (!Held.Open())
        return std::nullopt;
    TClipboardLook Result;
    const std::vector<uint32_t> Formats = Own.Formats();
    Result.Empty = Formats.empty();
    Result.OnlyPicture = OnlyAPicture(Formats);
    // Reading a format its owner renders on request waits on that owner.
    const bool Responds = Own.OwnerResponds();
    if (Result.OnlyPicture && Responds)
        Result.Picture = Own.PictureSize();
    if (TakeCopy && Responds && !SaverPicture(Result, SaverSizes))
        Result.Copy = CopyOf(Own, Formats);
    // Read while held: no other program can change it in between, and an owner that
    // rendered on request has done so.
    Result.Sequence = TClipboard::SequenceNumber();
    return Result;
}

void TClipboardGuard::StartReading(bool AtStart) {
    auto Reading = std::make_shared<TReading>();
    // At the start a picture of the screen is the user's, taken before the saver.
    std::thread([Reading, Sizes = AtStart ? std::vector<TPictureSize>{} : FSaverSizes] {
        auto Result = Look(true, Sizes);
        {
            std::lock_guard Lock(Reading->Lock);
            Reading->Result = std::move(Result);
            Reading->Finished = true;
        }
        Reading->Done.notify_all();
    }).detach();
    FReading = std::move(Reading);
    FReadingAtStart = AtStart;
}

bool TClipboardGuard::TakeReading(std::chrono::milliseconds Wait) {
    if (!FReading)
        return true;
    const std::shared_ptr<TReading> Reading = FReading;
    std::optional<TClipboardLook> Result;
    {
        std::unique_lock Lock(Reading->Lock);
        if (!Reading->Done.wait_for(Lock, Wait, [&Reading] { return Reading->Finished; }))
            return false;
        Result = std::move(Reading->Result);
    }
    FReading.reset();
    Apply(Result, FReadingAtStart);
    return true;
}

void TClipboardGuard::Apply(const std::optional<TClipboardLook>& Look, bool AtStart) {
    if (!Look) {
        // Busy throughout: what is there now is not known, so nothing can be put back.
        FSaved.reset();
        return;
    }
    if (!AtStart && FOwnSequence && Look->Sequence == *FOwnSequence)
        return;
    if (!AtStart && Look->Sequence == FSeenSequence) {
        // Each notice is of one change: this one's was covered by a later one before it could
        // be read, and what the user had then is gone. Nothing older may come back instead.
        FSaved.reset();
        return;
    }
    FSeenSequence = Look->Sequence;
    if (AtStart)
        FStartSequence = Look->Sequence;
    else if (SaverPicture(*Look, FSaverSizes))
        return;
    FSaved = Look->Copy;
}

bool TClipboardGuard::Save() {
    FStarted = true;
    FSaved.reset();
    FOwnSequence.reset();
    FStartSequence = TClipboard::SequenceNumber();
    StartReading(true);
    return TakeReading(FMoment) && HasSaved();
}

void TClipboardGuard::ClipboardChanged() {
    if (!FStarted || (FOwnSequence && TClipboard::SequenceNumber() == *FOwnSequence))
        return;
    // A newer change makes an older read that is still under way useless.
    StartReading(false);
    TakeReading(FMoment);
}

bool TClipboardGuard::Settle(std::chrono::milliseconds Limit) {
    return TakeReading(Limit);
}

bool TClipboardGuard::Restore() {
    // A read still under way may be of content newer than the copy at hand.
    if (!FStarted || !TakeReading(FMoment) || !FSaved)
        return false;
    const uint32_t Now = TClipboard::SequenceNumber();
    if (Now == FStartSequence || (FOwnSequence && Now == *FOwnSequence))
        return false;
    {
        THeldClipboard Held(Clipboard());
        // Asking for the picture's size, and clearing, wait on its owner.
        if (!Held.Open() || !Clipboard().OwnerResponds())
            return false;
        TClipboardLook Current;
        Current.OnlyPicture = OnlyAPicture(Clipboard().Formats());
        if (Current.OnlyPicture)
            Current.Picture = Clipboard().PictureSize();
        if (!SaverPicture(Current, FSaverSizes))
            return false;
        Clipboard().Clear();
        for (const TClipboardFormat& Saved : *FSaved)
            Clipboard().SetData(Saved.Format, Saved.Data);
    }
    // After closing: closing may count as a change of its own.
    FOwnSequence = TClipboard::SequenceNumber();
    return true;
}

const std::vector<TClipboardFormat>& TClipboardGuard::SavedFormats() const {
    static const std::vector<TClipboardFormat> None;
    return FSaved ? *FSaved : None;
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
