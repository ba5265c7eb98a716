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

// The largest picture a run-length file may declare. An uncompressed file holds every
// pixel, so its size bounds its picture. Run-length data bounds only the pixels it writes
// (at most 255 for every 2 bytes): an early end of line or of the picture skips any number
// of pixels in 2 bytes, so a valid file of a few bytes may declare any size, and the pixels
// it skips must still be made and filled. So the picture itself is bounded, far above any
// screen: a tiny file cannot make the reader fill gigabytes.
constexpr int32_t MaxRunLengthSide = 16384;
constexpr int64_t MaxRunLengthImageBytes = int64_t{256} << 20;

// Reads and checks the headers. A file that is not an uncompressed, run-length or
// bit-field bitmap of 1 to 32 bits, or whose headers promise more than its Size bytes,
// raises EInvalidGraphic "Bitmap image is not valid"; one whose pixels would not fit in a
// TBitmap, or a run-length one larger than the bounds above (sides in pixels, bytes as
// loaded), raises EOutOfResources.
TBitmapFileInfo ReadBitmapFileInfo(const uint8_t* Data, std::size_t Size);

// Decodes a whole file into Bitmap, replacing its format, size, palette and pixels; the
// formats are those of TBitmapFileInfo::Format, the pixels of 1- and 4-bit files converted
// through their colour table. Pixels that run-length data skips show the table's first
// colour. On an exception Bitmap may be half made: decode into a new one.
void DecodeBitmapFile(const uint8_t* Data, std::size_t Size, TBitmap& Bitmap);

using TBitmapDecoder = std::function<void(const std::vector<uint8_t>& File, TBitmap& Bitmap)>;

// A new bitmap from FileName: Reader's bytes decoded by Decode, the two together on a
// worker within Limit (RunWithin), so that neither a slow file nor a long decode keeps the
// caller waiting longer than that. EFOpenError when they have not finished by then,
// otherwise what Reader or Decode raised. The worker decodes into a bitmap it shares, so
// one left to finish on its own writes to nothing of the caller's.
std::shared_ptr<TBitmap> LoadBitmapFile(const std::string& FileName, const TBitmapDecoder& Decode,
                                        const TFileReader& Reader = ReadDiskFile,
                                        std::chrono::milliseconds Limit = FileReadLimit);

} // namespace nivora
