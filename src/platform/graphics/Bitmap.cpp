#include "platform/graphics/Bitmap.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageSize.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace nivora {

namespace {

bool Supported(TPixelFormat Format) {
    switch (Format) {
    case pfDevice:
    case pf8bit:
    case pf15bit:
    case pf16bit:
    case pf24bit:
    case pf32bit:
        return true;
    default:
        return false;
    }
}

// The format whose memory layout a supported format has.
TPixelFormat Layout(TPixelFormat Format) {
    return Format == pfDevice ? pf32bit : Format;
}

TPaletteEntries GreyRamp() {
    TPaletteEntries P{};
    for (std::size_t I = 0; I < P.size(); ++I) {
        const auto V = static_cast<uint8_t>(I);
        P[I] = TPaletteEntry{V, V, V, 0};
    }
    return P;
}

uint16_t LoadWord(const uint8_t* P) {
    return static_cast<uint16_t>(P[0] | P[1] << 8);
}

void StoreWord(uint8_t* P, uint16_t W) {
    P[0] = static_cast<uint8_t>(W);
    P[1] = static_cast<uint8_t>(W >> 8);
}

// Channels scale linearly between 0-255 and their 5 or 6 bits, rounded, so that full
// brightness stays full and middle values land on the nearest step.
uint32_t Expand5(uint32_t V) {
    return (V * 255 + 15) / 31;
}

uint32_t Expand6(uint32_t V) {
    return (V * 255 + 31) / 63;
}

uint32_t Narrow5(uint32_t C) {
    return ((C & 0xFF) * 31 + 127) / 255;
}

uint32_t Narrow6(uint32_t C) {
    return ((C & 0xFF) * 63 + 127) / 255;
}

uint32_t RGBOf(const TPaletteEntry& E) {
    return uint32_t{E.Red} << 16 | uint32_t{E.Green} << 8 | E.Blue;
}

uint32_t RGBOf15(uint16_t W) {
    return Expand5((W >> 10) & 0x1F) << 16 | Expand5((W >> 5) & 0x1F) << 8 | Expand5(W & 0x1F);
}

uint32_t RGBOf16(uint16_t W) {
    return Expand5(W >> 11) << 16 | Expand6((W >> 5) & 0x3F) << 8 | Expand5(W & 0x1F);
}

uint16_t Word15(uint32_t RGB) {
    return static_cast<uint16_t>(Narrow5(RGB >> 16) << 10 | Narrow5(RGB >> 8) << 5 | Narrow5(RGB));
}

uint16_t Word16(uint32_t RGB) {
    return static_cast<uint16_t>(Narrow5(RGB >> 16) << 11 | Narrow6(RGB >> 8) << 5 | Narrow5(RGB));
}

uint32_t RGBOf24(const uint8_t* P) {
    return uint32_t{P[2]} << 16 | uint32_t{P[1]} << 8 | P[0];
}

void Store24(uint8_t* P, uint32_t RGB) {
    P[0] = static_cast<uint8_t>(RGB);
    P[1] = static_cast<uint8_t>(RGB >> 8);
    P[2] = static_cast<uint8_t>(RGB >> 16);
}

uint8_t NearestEntry(const TPaletteEntries& Palette, uint32_t RGB) {
    const int R = RGB >> 16 & 0xFF;
    const int G = RGB >> 8 & 0xFF;
    const int B = RGB & 0xFF;
    int Best = 0;
    int BestDistance = std::numeric_limits<int>::max();
    for (int I = 0; I < 256; ++I) {
        const TPaletteEntry& E = Palette[static_cast<std::size_t>(I)];
        const int DR = E.Red - R;
        const int DG = E.Green - G;
        const int DB = E.Blue - B;
        const int Distance = DR * DR + DG * DG + DB * DB;
        if (Distance < BestDistance) {
            Best = I;
            BestDistance = Distance;
        }
    }
    return static_cast<uint8_t>(Best);
}

// A full search costs 256 distances a pixel, and pictures repeat their colours: remember
// recent answers in a small direct-mapped table.
class TNearestIndex {
public:
    explicit TNearestIndex(const TPaletteEntries& Palette)
        : FPalette(Palette), FKeys(kSlots, kNoKey), FIndexes(kSlots) {}

    uint8_t Find(uint32_t RGB) {
        const std::size_t Slot = (RGB * 2654435761u) >> (32 - kSlotBits);
        if (FKeys[Slot] != RGB) {
            FKeys[Slot] = RGB;
            FIndexes[Slot] = NearestEntry(FPalette, RGB);
        }
        return FIndexes[Slot];
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr uint32_t kNoKey = 0xFFFFFFFF; // never a 0x00RRGGBB value

    const TPaletteEntries& FPalette;
    std::vector<uint32_t> FKeys;
    std::vector<uint8_t> FIndexes;
};

// Row converters: one layout to 0x00RRGGBB and back, picked once per Draw.
using TRowReader = void (*)(const uint8_t* Source, int32_t Count, const TPaletteEntries* Palette,
                            uint32_t* RGB);
using TRowWriter = void (*)(const uint32_t* RGB, int32_t Count, TNearestIndex* Nearest,
                            uint8_t* Dest);

void Read8(const uint8_t* S, int32_t Count, const TPaletteEntries* Palette, uint32_t* RGB) {
    for (int32_t I = 0; I < Count; ++I)
        RGB[I] = RGBOf((*Palette)[S[I]]);
}

void Read15(const uint8_t* S, int32_t Count, const TPaletteEntries*, uint32_t* RGB) {
    for (int32_t I = 0; I < Count; ++I, S += 2)
        RGB[I] = RGBOf15(LoadWord(S));
}

void Read16(const uint8_t* S, int32_t Count, const TPaletteEntries*, uint32_t* RGB) {
    for (int32_t I = 0; I < Count; ++I, S += 2)
        RGB[I] = RGBOf16(LoadWord(S));
}

void Read24(const uint8_t* S, int32_t Count, const TPaletteEntries*, uint32_t* RGB) {
    for (int32_t I = 0; I < Count; ++I, S += 3)
        RGB[I] = RGBOf24(S);
}

void Read32(const uint8_t* S, int32_t Count, const TPaletteEntries*, uint32_t* RGB) {
    for (int32_t I = 0; I < Count; ++I, S += 4)
        RGB[I] = RGBOf24(S);
}

void Write8(const uint32_t* RGB, int32_t Count, TNearestIndex* Nearest, uint8_t* D) {
    for (int32_t I = 0; I < Count; ++I)
        D[I] = Nearest->Find(RGB[I]);
}

void Write15(const uint32_t* RGB, int32_t Count, TNearestIndex*, uint8_t* D) {
    for (int32_t I = 0; I < Count; ++I, D += 2)
        StoreWord(D, Word15(RGB[I]));
}

void Write16(const uint32_t* RGB, int32_t Count, TNearestIndex*, uint8_t* D) {
    for (int32_t I = 0; I < Count; ++I, D += 2)
        StoreWord(D, Word16(RGB[I]));
}

void Write24(const uint32_t* RGB, int32_t Count, TNearestIndex*, uint8_t* D) {
    for (int32_t I = 0; I < Count; ++I, D += 3)
        Store24(D, RGB[I]);
}

void Write32(const uint32_t* RGB, int32_t Count, TNearestIndex*, uint8_t* D) {
    for (int32_t I = 0; I < Count; ++I, D += 4) {
        Store24(D, RGB[I]);
        D[3] = 0;
    }
}

TRowReader RowReader(TPixelFormat Layout) {
    switch (Layout) {
    case pf8bit:
        return Read8;
    case pf15bit:
        return Read15;
    case pf16bit:
        return Read16;
    case pf24bit:
        return Read24;
    default:
        return Read32;
    }
}

TRowWriter RowWriter(TPixelFormat Layout) {
    switch (Layout) {
    case pf8bit:
        return Write8;
    case pf15bit:
        return Write15;
    case pf16bit:
        return Write16;
    case pf24bit:
        return Write24;
    default:
        return Write32;
    }
}

} // namespace

int32_t BytesPerPixel(TPixelFormat Format) {
    switch (Layout(Format)) {
    case pf8bit:
        return 1;
    case pf15bit:
    case pf16bit:
        return 2;
    case pf24bit:
        return 3;
    default:
        return 4;
    }
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int32_t Value) {
    SetSize(Value, FHeight);
}

void TBitmap::SetHeight(int32_t Value) {
    SetSize(FWidth, Value);
}

void TBitmap::SetSize(int32_t W, int32_t H) {
    W = std::max(W, 0);
    H = std::max(H, 0);
    if (W != FWidth || H != FHeight)
        Rebuild(W, H, FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (!Supported(Value))
        throw EInvalidGraphicOperation("Unsupported pixel format");
    if (Value != FPixelFormat)
        Rebuild(FWidth, FHeight, Value);
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
    return const_cast<uint8_t*>(std::as_const(*this).ScanLine(Row));
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
    if (Row < 0 || Row >= FHeight)
        throw EInvalidGraphicOperation("Scan line index out of range");
    return RowAddress(Row);
}

const TPaletteEntries& TBitmap::Palette() const {
    if (!FPalette)
        throw EInvalidGraphicOperation("Bitmap has no palette");
    return *FPalette;
}

void TBitmap::SetPalette(const TPaletteEntries& Value) {
    if (!FPalette)
        throw EInvalidGraphicOperation("Bitmap has no palette");
    *FPalette = Value;
}

void TBitmap::Assign(const TBitmap* Source) {
    if (Source == this)
        return;
    TBitmap Copy;
    if (Source) {
        Copy.Rebuild(Source->FWidth, Source->FHeight, Source->FPixelFormat);
        if (Source->FPalette)
            *Copy.FPalette = *Source->FPalette;
        if (Source->FImageSize > 0)
            std::memcpy(Copy.FBits.get(), Source->FBits.get(), Source->FImageSize);
        Copy.FTransparent = Source->FTransparent;
    }
    Swap(Copy);
}

void TBitmap::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
    if (&Source == this) {
        TBitmap Snapshot;
        Snapshot.Assign(this);
        Draw(X, Y, Snapshot);
        return;
    }
    const int64_t Left = std::max<int64_t>(X, 0);
    const int64_t Top = std::max<int64_t>(Y, 0);
    const int64_t Right = std::min<int64_t>(int64_t{X} + Source.FWidth, FWidth);
    const int64_t Bottom = std::min<int64_t>(int64_t{Y} + Source.FHeight, FHeight);
    if (Left >= Right || Top >= Bottom)
        return;

    const auto Count = static_cast<int32_t>(Right - Left);
    const auto Rows = static_cast<int32_t>(Bottom - Top);
    const auto DestX = static_cast<int32_t>(Left);
    const auto DestY = static_cast<int32_t>(Top);
    const auto SourceX = static_cast<int32_t>(Left - X);
    const auto SourceY = static_cast<int32_t>(Top - Y);
    const TPixelFormat From = Layout(Source.FPixelFormat);
    const TPixelFormat To = Layout(FPixelFormat);
    const std::ptrdiff_t SourceOffset = std::ptrdiff_t{SourceX} * BytesPerPixel(From);
    const std::ptrdiff_t DestOffset = std::ptrdiff_t{DestX} * BytesPerPixel(To);

    if (From == To && (To != pf8bit || *FPalette == *Source.FPalette)) {
        const auto Bytes = static_cast<std::size_t>(Count) * BytesPerPixel(To);
        for (int32_t I = 0; I < Rows; ++I)
            std::memcpy(RowAddress(DestY + I) + DestOffset,
                        Source.RowAddress(SourceY + I) + SourceOffset, Bytes);
        return;
    }

    const TRowReader Read = RowReader(From);
    const TRowWriter Write = RowWriter(To);
    std::optional<TNearestIndex> Nearest;
    if (To == pf8bit)
        Nearest.emplace(*FPalette);
    std::vector<uint32_t> RGB(static_cast<std::size_t>(Count));
    for (int32_t I = 0; I < Rows; ++I) {
        Read(Source.RowAddress(SourceY + I) + SourceOffset, Count, Source.FPalette.get(),
             RGB.data());
        Write(RGB.data(), Count, Nearest ? &*Nearest : nullptr, RowAddress(DestY + I) + DestOffset);
    }
}

const uint8_t* TBitmap::PixelAddress(int32_t X, int32_t Y) const {
    if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight)
        throw EInvalidGraphicOperation("Pixel index out of range");
    return RowAddress(Y) + std::ptrdiff_t{X} * BytesPerPixel(FPixelFormat);
}

uint32_t TBitmap::PixelRGB(int32_t X, int32_t Y) const {
    const uint8_t* P = PixelAddress(X, Y);
    switch (Layout(FPixelFormat)) {
    case pf8bit:
        return RGBOf((*FPalette)[*P]);
    case pf15bit:
        return RGBOf15(LoadWord(P));
    case pf16bit:
        return RGBOf16(LoadWord(P));
    default:
        return RGBOf24(P);
    }
}

void TBitmap::SetPixelRGB(int32_t X, int32_t Y, uint32_t RGB) {
    uint8_t* P = const_cast<uint8_t*>(PixelAddress(X, Y));
    RGB &= 0xFFFFFF;
    switch (Layout(FPixelFormat)) {
    case pf8bit:
        *P = NearestEntry(*FPalette, RGB);
        break;
    case pf15bit:
        StoreWord(P, Word15(RGB));
        break;
    case pf16bit:
        StoreWord(P, Word16(RGB));
        break;
    case pf24bit:
        Store24(P, RGB);
        break;
    default:
        Store24(P, RGB);
        P[3] = 0;
        break;
    }
}

void TBitmap::Rebuild(int32_t W, int32_t H, TPixelFormat Format) {
    const int64_t Stride = PixelRowBytes(W, BytesPerPixel(Format) * 8);
    const std::optional<int32_t> Bytes = PixelMemoryBytes(Stride, H);
    if (!Bytes)
        throw EOutOfResources();
    try {
        TBitmap Image;
        Image.FWidth = W;
        Image.FHeight = H;
        Image.FPixelFormat = Format;
        Image.FRowBytes = static_cast<int32_t>(Stride);
        Image.FImageSize = static_cast<std::size_t>(*Bytes);
        if (Image.FImageSize > 0)
            Image.FBits = std::make_unique<uint8_t[]>(Image.FImageSize);
        if (Format == pf8bit)
            Image.FPalette = std::make_unique<TPaletteEntries>(FPalette ? *FPalette : GreyRamp());
        Image.Draw(0, 0, *this);
        Image.FTransparent = FTransparent;
        Swap(Image);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
}

void TBitmap::Swap(TBitmap& Other) noexcept {
    std::swap(FWidth, Other.FWidth);
    std::swap(FHeight, Other.FHeight);
    std::swap(FPixelFormat, Other.FPixelFormat);
    std::swap(FTransparent, Other.FTransparent);
    std::swap(FRowBytes, Other.FRowBytes);
    std::swap(FImageSize, Other.FImageSize);
    std::swap(FBits, Other.FBits);
    std::swap(FPalette, Other.FPalette);
}

} // namespace nivora
