#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

// Standard clipboard formats, by the system's numbers.
inline constexpr uint32_t cfText = 1;
inline constexpr uint32_t cfBitmap = 2;
inline constexpr uint32_t cfMetafilePict = 3;
inline constexpr uint32_t cfDib = 8;
inline constexpr uint32_t cfPalette = 9;
inline constexpr uint32_t cfUnicodeText = 13;
inline constexpr uint32_t cfEnhMetafile = 14;
inline constexpr uint32_t cfHDrop = 15;
inline constexpr uint32_t cfLocale = 16;
inline constexpr uint32_t cfDibV5 = 17;
inline constexpr uint32_t cfOwnerDisplay = 0x80;
inline constexpr uint32_t cfDspText = 0x81;
inline constexpr uint32_t cfDspBitmap = 0x82;
inline constexpr uint32_t cfDspMetafilePict = 0x83;
inline constexpr uint32_t cfDspEnhMetafile = 0x8E;
inline constexpr uint32_t cfPrivateFirst = 0x200;
inline constexpr uint32_t cfPrivateLast = 0x2FF;
inline constexpr uint32_t cfGdiObjFirst = 0x300;
inline constexpr uint32_t cfGdiObjLast = 0x3FF;

// A picture's size in pixels.
struct TPictureSize {
    int32_t Width = 0;
    int32_t Height = 0;

    bool operator==(const TPictureSize&) const = default;
};

// One format's data, copied out of the clipboard and independent of it.
struct TClipboardFormat {
    uint32_t Format = 0;
    std::vector<uint8_t> Data;

    bool operator==(const TClipboardFormat&) const = default;
};

// The system clipboard (natively an in-memory one per process). Open and Close nest; every
// other operation opens it for its own duration when it is not open already, so a caller
// that needs several steps to see one state holds it open around them. Main thread only.
class TClipboard : public TObject {
public:
    TClipboard() = default;
    ~TClipboard() override;

    // Raises EClipboardException when another program holds the clipboard open.
    void Open();
    void Close();
    bool IsOpen() const { return FOpenCount > 0; }

    // The formats on the clipboard, in the clipboard's order, including those the system
    // offers by converting another.
    std::vector<uint32_t> Formats();
    bool HasFormat(uint32_t Format);
    // A copy of the format's data; none when the format is missing or its data cannot be
    // copied. Memory formats are copied byte for byte; metafiles and palettes as their
    // contents. On Windows a bitmap gives none: it is carried by its device-independent
    // forms, which the system offers beside it and turns back into a bitmap.
    // Data larger than MaxSize bytes gives none, without a copy, and sets TooLarge. The
    // system hands the process the format's data to learn its size: one format is asked for
    // once here, never first for its size.
    std::optional<std::vector<uint8_t>> GetData(uint32_t Format, std::size_t MaxSize = SIZE_MAX,
                                                bool* TooLarge = nullptr);
    // The size of the picture on the clipboard (a bitmap or its device-independent forms);
    // none without one.
    std::optional<TPictureSize> PictureSize();
    // Empties the clipboard and makes it ours.
    void Clear();
    // Puts one format on the clipboard, as GetData gave it; false when the system refuses.
    bool SetData(uint32_t Format, const std::vector<uint8_t>& Data);

    // Whether the program that owns what is on the clipboard answers at once. Reading a
    // format it renders on demand, or clearing the clipboard, waits for that program.
    bool OwnerResponds();

    // Called on this thread after each change of the clipboard by any program (ours too),
    // while the thread serves its messages; nullptr stops it.
    void SetOnChange(std::function<void()> OnChange);
    // The system's notice of a change, passed on to OnChange.
    void ChangeNotified();
    // Takes the notices of changes already made that still wait for this thread to serve its
    // messages off the queue, without passing them to OnChange; how many there were. Whoever
    // acts on the clipboard's history next can so hear of every change before it.
    int32_t TakeQueuedNotices();

    // Changes whenever the clipboard's contents change, by any program. Needs no opening.
    static uint32_t SequenceNumber();
    // Whether what is on the clipboard belongs to a window of the calling thread: clearing it
    // then calls that window directly, and no other thread may clear it while this one waits.
    static bool OwnedByThisThread();
    // The format registered under Name (the same number in every program).
    static uint32_t RegisterFormat(const std::string& Name);
    // False for formats whose data is a handle that means something only to its owner:
    // drawn by it, private to it, or a drawing object of its own.
    static bool FormatCanBeCopied(uint32_t Format);

private:
    // Per OS (SystemHalf.h).
    bool OpenOs();
    void CloseOs();
    std::vector<uint32_t> OsFormats();
    bool OsHasFormat(uint32_t Format);
    std::optional<std::vector<uint8_t>> OsGetData(uint32_t Format, std::size_t MaxSize,
                                                  bool& TooLarge);
    std::optional<TPictureSize> OsPictureSize();
    void OsListen(bool Listen);
    void OsClear();
    bool OsSetData(uint32_t Format, const std::vector<uint8_t>& Data);
    bool OsOwnerResponds();
    // Takes this clipboard's queued change notices off the queue; how many there were.
    int32_t OsTakeQueuedNotices();
    void ReleaseOs();

    int32_t FOpenCount = 0;
    std::function<void()> FOnChange;
    // The hidden window (a native handle) that owns what we put on the clipboard.
    void* FWindow = nullptr;
};

// The size a device-independent bitmap's header gives; none for a header too short.
std::optional<TPictureSize> DibPictureSize(const uint8_t* Header, std::size_t Size);

// The process's clipboard.
TClipboard& Clipboard();

} // namespace nivora
