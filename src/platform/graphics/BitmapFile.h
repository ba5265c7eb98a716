#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/system/FileBytes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nivora {

enum TBitmapCompression : uint32_t {
    bcRgb = 0,
    bcRle8 = 1,
    bcRle4 = 2,
    bcBitfields = 3,
};

// The layout of a Windows bitmap file (.bmp) as its headers give it, checked against the
// file's size: every offset and length here lies inside the file.
struct TBitmapFileInfo {
    int32_t Width = 0;
    int32_t Height = 0;    // always positive
    bool TopDown = false;  // the first stored row is the top one
    uint16_t BitCount = 0; // 1, 4, 8, 16, 24 or 32
    TBitmapCompression Compression = bcRgb;
    uint32_t Masks[3] = {}; // red, green, blue of a 16- or 32-bit pixel
    uint32_t Colors = 0;    // colour table entries, up to 256, for up to 8 bits
    std::size_t ColorTable = 0;
    uint32_t ColorEntryBytes = 4;  // 3 in the oldest (core) header
    std::size_t Pixels = 0;        // offset of the pixel data
    std::size_t PixelBytes = 0;    // its length
    int32_t RowBytes = 0;          // stored row length, uncompressed
    TPixelFormat Format = pf24bit; // what a bitmap loaded from the file holds
};

// The largest picture any bitmap file may hold, checked from its headers before anything is
// made. Far above any screen; far below what would swell the saver: a 1-bit file expands to
// 24 times its pixel data, and run-length data bounds only the pixels it writes (an early end
// of line or of the picture skips any number of pixels in 2 bytes, so a file of a few bytes
// may declare any size, and the pixels it skips must still be made and filled). A picture
// decoded straight into another format (DecodePictureFile) keeps within it in that format too.
constexpr int32_t MaxPictureSide = 16384;
constexpr int64_t MaxPictureBytes = int64_t{256} << 20;
// What is read of a file before its headers are judged: headers and colour table with room
// to spare. A file that is no bitmap is refused after this much.
constexpr std::size_t BitmapHeadBytes = 64u << 10;

// Reads and checks the headers. A file that is not an uncompressed, run-length or
// bit-field bitmap of 1 to 32 bits, or whose headers promise more than its Size bytes,
// raises EInvalidGraphic "Bitmap image is not valid"; one whose picture is larger than the
// bounds above (sides in pixels, bytes as loaded), or whose run-length data alone is, raises
// EOutOfResources.
TBitmapFileInfo ReadBitmapFileInfo(const uint8_t* Data, std::size_t Size);
// The same from the file's first HeadSize bytes, for a file of FileSize bytes: the headers
// and colour table must lie in the head.
TBitmapFileInfo ReadBitmapFileInfo(const uint8_t* Head, std::size_t HeadSize, uint64_t FileSize);

// The bytes of File that its picture needs: the head first, judged by ReadBitmapFileInfo
// before anything else is read or made, then the pixel data in pieces, stopping once
// GivenUp is set.
std::vector<uint8_t> ReadBitmapFileBytes(TByteSource& File, const TGivenUp& GivenUp);

// Decodes a whole file into Bitmap, replacing its format, size, palette and pixels; the
// formats are those of TBitmapFileInfo::Format, the pixels of 1- and 4-bit files converted
// through their colour table. Pixels that run-length data skips show the table's first
// colour. On an exception Bitmap may be half made: decode into a new one.
void DecodeBitmapFile(const uint8_t* Data, std::size_t Size, TBitmap& Bitmap);

// Reads what it needs of File, stopping once GivenUp is set, and decodes it into Bitmap.
using TBitmapDecoder =
    std::function<void(TByteSource& File, const TGivenUp& GivenUp, TBitmap& Bitmap)>;
// Run on the worker after the decode: makes the bitmap what its caller will show (a fitted
// copy), so that nothing of the picture's size is left to the caller's thread.
using TBitmapFinish = std::function<void(TBitmap& Bitmap)>;

// How the saver's picture and its preview are decoded on every platform: the head judged by
// ReadBitmapFileInfo before anything else is read or made, then the pixel data a band of rows
// at a time, each band converted straight into Bitmap's own pixel format (and palette, for
// pf8bit), so that nothing of the picture's size is held but Bitmap itself. A new bitmap
// (pfDevice) takes the file's format and colour table, as DecodeBitmapFile. Bitmap as made
// must keep within MaxPictureBytes too, or EOutOfResources. Stops with EFOpenError at its
// next piece or band once GivenUp is set. The system's decoder, where there is one, decodes
// alike but holds a lock that every drawing call of the process waits for while it expands
// a large picture (so a worker given up on would hold up the saver's end), and needs the
// whole file and two more copies of the picture.
void DecodePictureFile(TByteSource& File, const TGivenUp& GivenUp, TBitmap& Bitmap);

// Decode, which takes the whole file's bytes (ReadBitmapFileBytes), as a TBitmapDecoder.
using TBytesDecoder = std::function<void(const std::vector<uint8_t>& File, TBitmap& Bitmap)>;
TBitmapDecoder WholeFile(TBytesDecoder Decode);

// A new bitmap from FileName, loading on a worker as LoadBitmapFile loads it, which its
// starter looks at without waiting. Dropped before it ends, it gives the worker up, which
// stops reading and frees what it made at its next step.
class TBitmapLoad {
public:
    TBitmapLoad(const std::string& FileName, const TBitmapDecoder& Decode,
                const TFileOpener& Open = OpenDiskFile, const TBitmapFinish& Finish = {});
    bool Ended() const { return FWorker.Ended(); }
    // Waits up to Limit for the end; whether it came.
    bool WaitFor(std::chrono::milliseconds Limit) { return FWorker.WaitFor(Limit); }
    // Once ended: the bitmap, or what Open, the reading, Decode or Finish raised.
    std::shared_ptr<TBitmap> Take() const;

private:
    std::shared_ptr<TBitmap> FBitmap;
    TWorker FWorker;
};

// A new bitmap from FileName: decoded by Decode from the opened file and then finished by
// Finish, all on a worker within Limit (RunWithin), so that neither a slow file
// nor a long decode keeps the caller waiting longer than that. EFOpenError when they have
// not finished by then, otherwise what Open, the reading, Decode or Finish raised. A worker
// given up on stops reading, and frees what it made at its next step; it works on a bitmap
// it shares, so it writes to nothing of the caller's.
std::shared_ptr<TBitmap> LoadBitmapFile(const std::string& FileName, const TBitmapDecoder& Decode,
                                        const TFileOpener& Open = OpenDiskFile,
                                        std::chrono::milliseconds Limit = FileReadLimit,
                                        const TBitmapFinish& Finish = {});

} // namespace nivora
