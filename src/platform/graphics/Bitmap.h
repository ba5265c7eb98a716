#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/RowView.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nivora {

enum TPixelFormat : uint8_t {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit
};

struct TPaletteEntry {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    uint8_t Flags;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

using TPaletteEntries = std::array<TPaletteEntry, 256>;

// A picture in the memory layout of a device-independent bitmap, so that a canvas can work on
// its pixels in place: one zero-filled block, rows bottom-up (the last row at the lowest
// address), each row padded to a multiple of 4 bytes. A pixel is, by format:
//   pf8bit   an index into the 256-entry palette
//   pf15bit  a little-endian x1r5g5b5 word (red bits 10-14, green 5-9, blue 0-4)
//   pf16bit  a little-endian r5g6b5 word (red bits 11-15, green 5-10, blue 0-4)
//   pf24bit  B, G, R bytes
//   pf32bit  B, G, R and an unused byte (written as 0)
// pfDevice, the format of a new bitmap, stands for the screen's format, which nothing here
// knows: it is laid out as pf32bit. pf1bit and pf4bit are not supported.
//
// Colours convert through 0x00RRGGBB by fixed rules, so every build gives the same pixels:
// 5- and 6-bit channels and 8-bit ones scale linearly into each other, rounded to the
// nearest step (v * 255 / 31, v * 31 / 255, ...), so that full scale stays full scale and a
// middle value keeps its brightness, as image viewers show it; an 8-bit target takes the nearest
// palette entry (least sum of squared channel differences, the lowest index on a tie). So 15 -> 15
// and 16 -> 16 are exact, and 15 <-> 16 is a round trip through 0x00RRGGBB.
//
// Pixel memory above 2 GiB - 1 bytes (or a single row above that) is refused with
// EOutOfResources, as is memory the heap cannot give; the bitmap is then left as it was.
// Bytes one pixel of the format takes in memory (pfDevice as pf32bit).
int32_t BytesPerPixel(TPixelFormat Format);

class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    // Keep the overlapping top-left part of the picture and zero the rest; negative sizes
    // count as 0.
    void SetWidth(int32_t Value);
    void SetHeight(int32_t Value);
    void SetSize(int32_t W, int32_t H);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    // Converts the pixels of a non-empty bitmap. pf1bit, pf4bit and values outside the
    // enumeration raise EInvalidGraphicOperation "Unsupported pixel format".
    void SetPixelFormat(TPixelFormat Value);

    // Row 0 is the top row. Raises EInvalidGraphicOperation "Scan line index out of range"
    // for a row outside [0, Height).
    uint8_t* ScanLine(int32_t Row);
    const uint8_t* ScanLine(int32_t Row) const;
    int32_t RowBytes() const { return FRowBytes; }
    // The rows from the top, unchecked; no rows while there are no pixels.
    TRowView Rows() const { return TRowView::Over(FBits.get(), FRowBytes, FWidth, FHeight, true); }
    // The lowest address, which holds the last row; nullptr while there are no pixels.
    uint8_t* Bits() { return FBits.get(); }
    const uint8_t* Bits() const { return FBits.get(); }
    std::size_t ImageSize() const { return FImageSize; }

    // Only a pf8bit bitmap has a palette; a new one starts with a grey ramp. Setting it keeps
    // the stored indexes. Palette and SetPalette raise EInvalidGraphicOperation
    // "Bitmap has no palette" on any other format.
    bool HasPalette() const { return FPalette != nullptr; }
    const TPaletteEntries& Palette() const;
    void SetPalette(const TPaletteEntries& Value);

    // Carried for the sprites, which key on it themselves; Draw copies every pixel.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

    // nullptr makes this a new, empty bitmap again; otherwise a deep copy of Source.
    void Assign(const TBitmap* Source);
    // Trades pictures with Other, format, palette and Transparent included, without copying.
    void Exchange(TBitmap& Other) noexcept { Swap(Other); }

    // Draws Source with its top-left pixel at (X, Y), clipped to this bitmap, converting
    // into this bitmap's format. Pixels of the same layout are copied as they are (for
    // pf8bit only when both palettes are equal, so duplicate entries keep their index).
    void Draw(int32_t X, int32_t Y, const TBitmap& Source);

    // Loads a Windows bitmap file (.bmp) whole: format, size, palette and pixels. 8-bit files
    // keep their palette, 16-bit ones with the 5-6-5 masks load as pf16bit, other 16-bit ones
    // with the 5-5-5 layout as pf15bit, 24- and 32-bit ones as they are, anything else as
    // pf24bit. On Windows the OS decodes the pixels once our own check of the headers has
    // passed; natively our own reader does. Reading and decoding run on a worker and the
    // caller waits for them at most FileReadLimit (LoadBitmapFile).
    // Raises EFOpenError "Cannot open the file" when the file cannot be read, or not within
    // that time, EInvalidGraphic "Bitmap image is not valid" when it is not a bitmap (wrong
    // kind, truncated, impossible sizes), EOutOfResources when it is too large; then the
    // bitmap stays as it was. Transparent is kept. Finish, where given, runs on the worker
    // after the decode, within the same time (to convert the picture for showing).
    void LoadFromFile(const std::string& FileName,
                      const std::function<void(TBitmap&)>& Finish = {});
    // Loads a BITMAP resource of the program the same way; EResNotFound when there is none
    // of that name. The native build links no resources, so there it always raises.
    void LoadFromResourceName(const std::string& ResName);

    // One pixel as 0x00RRGGBB (pf8bit through the palette), or stored from one (the high
    // byte is ignored). Checked and slow; raise EInvalidGraphicOperation outside the bitmap.
    uint32_t PixelRGB(int32_t X, int32_t Y) const;
    void SetPixelRGB(int32_t X, int32_t Y, uint32_t RGB);

private:
    // Replaces the pixels by a zeroed image of the given size and format with the old
    // picture drawn at (0, 0); nothing changes when it throws.
    void Rebuild(int32_t W, int32_t H, TPixelFormat Format);
    void Swap(TBitmap& Other) noexcept;
    const uint8_t* PixelAddress(int32_t X, int32_t Y) const;
    // Unchecked: 0 <= Row < Height.
    uint8_t* RowAddress(int32_t Row) const { return Rows().Row(Row); }

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TPixelFormat FPixelFormat = pfDevice;
    bool FTransparent = false;
    int32_t FRowBytes = 0;
    std::size_t FImageSize = 0;
    std::unique_ptr<uint8_t[]> FBits;
    std::unique_ptr<TPaletteEntries> FPalette;
};

} // namespace nivora
