#include "platform/graphics/BitmapFile.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageSize.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace nivora {

namespace {

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::size_t CoreHeaderBytes = 12;
constexpr std::size_t InfoHeaderBytes = 40;

[[noreturn]] void Invalid() {
    throw EInvalidGraphic();
}

uint16_t U16(const uint8_t* P) {
    return static_cast<uint16_t>(P[0] | P[1] << 8);
}

uint32_t U32(const uint8_t* P) {
    return uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24;
}

bool Contiguous(uint32_t Mask) {
    if (Mask == 0)
        return true;
    const uint32_t Run = Mask >> std::countr_zero(Mask);
    return (Run & (Run + 1)) == 0;
}

bool MasksAre(const TBitmapFileInfo& I, uint32_t R, uint32_t G, uint32_t B) {
    return I.Masks[0] == R && I.Masks[1] == G && I.Masks[2] == B;
}

TPixelFormat FormatOf(const TBitmapFileInfo& I) {
    switch (I.BitCount) {
    case 8:
        return pf8bit;
    case 16:
        if (MasksAre(I, 0xF800, 0x07E0, 0x001F))
            return pf16bit;
        if (MasksAre(I, 0x7C00, 0x03E0, 0x001F))
            return pf15bit;
        return pf24bit;
    case 32:
        return MasksAre(I, 0xFF0000, 0x00FF00, 0x0000FF) ? pf32bit : pf24bit;
    default:
        return pf24bit;
    }
}

// A channel under Mask scaled linearly onto 0-255, rounded: its largest value is full
// brightness whatever its width.
uint8_t Channel(uint32_t Pixel, uint32_t Mask) {
    if (Mask == 0)
        return 0;
    const uint64_t Max = Mask >> std::countr_zero(Mask);
    const uint64_t V = (Pixel & Mask) >> std::countr_zero(Mask);
    return static_cast<uint8_t>((V * 255 + Max / 2) / Max);
}

// Run-length pixels, bottom row first. Runs are clipped at the row's end; pixels that a
// delta or an early end of line or bitmap skips keep what the caller put there. Data that
// stops without an end-of-bitmap code ends the picture where it stops.
template <class Put>
void DecodeRunLength(const uint8_t* Data, std::size_t Size, const TBitmapFileInfo& I, Put&& Pixel) {
    const bool Nibbles = I.Compression == bcRle4;
    int64_t X = 0;
    int64_t Y = 0;
    const auto Emit = [&](uint8_t Index) {
        if (X < I.Width && Y < I.Height)
            Pixel(static_cast<int32_t>(X), I.Height - 1 - static_cast<int32_t>(Y), Index);
        ++X;
    };
    std::size_t At = 0;
    while (At + 2 <= Size && Y < I.Height) {
        const uint8_t Count = Data[At];
        const uint8_t Code = Data[At + 1];
        At += 2;
        if (Count > 0) {
            for (int N = 0; N < Count; ++N)
                Emit(Nibbles ? (N % 2 == 0 ? Code >> 4 : Code & 0x0F) : Code);
        } else if (Code == 0) {
            X = 0;
            ++Y;
        } else if (Code == 1) {
            break;
        } else if (Code == 2) {
            if (At + 2 > Size)
                break;
            X += Data[At];
            Y += Data[At + 1];
            At += 2;
        } else {
            // Absolute run: Code pixels, then padding to a whole 16-bit word.
            const std::size_t Bytes = Nibbles ? (Code + 1u) / 2 : Code;
            if (Bytes > Size - At)
                break;
            for (int N = 0; N < Code; ++N) {
                const uint8_t B = Data[At + (Nibbles ? N / 2 : N)];
                Emit(Nibbles ? (N % 2 == 0 ? B >> 4 : B & 0x0F) : B);
            }
            At += (Bytes + 1) / 2 * 2;
        }
    }
}

} // namespace

TBitmapFileInfo ReadBitmapFileInfo(const uint8_t* Data, std::size_t Size) {
    return ReadBitmapFileInfo(Data, Size, Size);
}

TBitmapFileInfo ReadBitmapFileInfo(const uint8_t* Data, std::size_t HeadSize, uint64_t FileSize) {
    // The headers and colour table are read from the head; the pixel data is judged against
    // the whole file.
    if (Data == nullptr || HeadSize < FileHeaderBytes + 4 || FileSize < HeadSize ||
        Data[0] != 'B' || Data[1] != 'M')
        Invalid();
    const std::size_t Size = HeadSize;
    if (FileSize > std::numeric_limits<std::size_t>::max())
        throw EOutOfResources();
    const auto WholeSize = static_cast<std::size_t>(FileSize);
    TBitmapFileInfo I;
    const uint32_t PixelOffset = U32(Data + 10);
    const uint32_t HeaderBytes = U32(Data + 14);
    const uint8_t* H = Data + FileHeaderBytes;
    if (HeaderBytes > Size - FileHeaderBytes)
        Invalid();
    uint32_t ColorsUsed = 0;
    uint32_t ImageBytes = 0;
    std::size_t HeadersEnd = FileHeaderBytes + HeaderBytes;
    int64_t Height = 0;
    if (HeaderBytes == CoreHeaderBytes) {
        I.Width = U16(H + 4);
        Height = U16(H + 6);
        I.BitCount = U16(H + 10);
        I.ColorEntryBytes = 3;
    } else if (HeaderBytes == 40 || HeaderBytes == 52 || HeaderBytes == 56 || HeaderBytes == 108 ||
               HeaderBytes == 124) {
        I.Width = static_cast<int32_t>(U32(H + 4));
        Height = static_cast<int32_t>(U32(H + 8));
        I.BitCount = U16(H + 14);
        const uint32_t Compression = U32(H + 16);
        if (Compression > bcBitfields)
            Invalid();
        I.Compression = static_cast<TBitmapCompression>(Compression);
        ImageBytes = U32(H + 20);
        ColorsUsed = U32(H + 32);
        if (I.Compression == bcBitfields) {
            // Version 2 headers and later hold the masks; the first one is followed by them.
            if (HeaderBytes == InfoHeaderBytes) {
                if (Size - HeadersEnd < 12)
                    Invalid();
                HeadersEnd += 12;
            }
            for (int C = 0; C < 3; ++C)
                I.Masks[C] = U32(H + InfoHeaderBytes + 4 * C);
        }
    } else {
        Invalid();
    }

    if (I.Width <= 0 || Height == 0 || Height == std::numeric_limits<int32_t>::min())
        Invalid();
    I.TopDown = Height < 0;
    I.Height = static_cast<int32_t>(Height < 0 ? -Height : Height);

    switch (I.Compression) {
    case bcRgb:
        if (I.BitCount != 1 && I.BitCount != 4 && I.BitCount != 8 && I.BitCount != 16 &&
            I.BitCount != 24 && I.BitCount != 32)
            Invalid();
        if (I.BitCount == 16)
            I.Masks[0] = 0x7C00, I.Masks[1] = 0x03E0, I.Masks[2] = 0x001F;
        if (I.BitCount == 32)
            I.Masks[0] = 0xFF0000, I.Masks[1] = 0x00FF00, I.Masks[2] = 0x0000FF;
        break;
    case bcRle8:
    case bcRle4:
        if (I.BitCount != (I.Compression == bcRle8 ? 8 : 4) || I.TopDown)
            Invalid();
        break;
    case bcBitfields:
        if (I.BitCount != 16 && I.BitCount != 32)
            Invalid();
        for (uint32_t Mask : I.Masks)
            if (!Contiguous(Mask) || (I.BitCount == 16 && Mask > 0xFFFF))
                Invalid();
        break;
    }

    I.ColorTable = HeadersEnd;
    if (I.BitCount <= 8) {
        const uint32_t Most = 1u << I.BitCount;
        I.Colors = ColorsUsed == 0 ? Most : ColorsUsed;
        if (I.Colors > Most)
            Invalid();
        if ((Size - I.ColorTable) / I.ColorEntryBytes < I.Colors)
            Invalid();
    }
    const std::size_t TableEnd = I.ColorTable + std::size_t{I.Colors} * I.ColorEntryBytes;
    I.Pixels = PixelOffset == 0 ? TableEnd : PixelOffset;
    if (I.Pixels < TableEnd || I.Pixels > WholeSize)
        Invalid();
    const std::size_t Available = WholeSize - I.Pixels;

    const auto Width = static_cast<uint32_t>(I.Width);
    const auto StoredRow = static_cast<uint64_t>(PixelRowBytes(Width, I.BitCount));
    if (I.Compression == bcRle8 || I.Compression == bcRle4) {
        I.PixelBytes = ImageBytes == 0 ? Available : ImageBytes;
        if (I.PixelBytes == 0 || I.PixelBytes > Available)
            Invalid();
    } else {
        // The last row's padding is often left out; its pixels are not.
        const auto LastRow = static_cast<uint64_t>(PixelRowBytes(Width, I.BitCount, 1));
        if (LastRow > Available || uint64_t(I.Height - 1) > (Available - LastRow) / StoredRow)
            Invalid();
        I.PixelBytes = static_cast<std::size_t>(StoredRow * (I.Height - 1) + LastRow);
        I.RowBytes = static_cast<int32_t>(StoredRow);
    }

    I.Format = FormatOf(I);
    // Pixel memory a TBitmap may hold, as Bitmap.h says.
    const auto Memory =
        PixelMemoryBytes(PixelRowBytes(Width, BytesPerPixel(I.Format) * 8), I.Height);
    if (!Memory || I.Width > MaxPictureSide || I.Height > MaxPictureSide ||
        *Memory > MaxPictureBytes || I.PixelBytes > static_cast<uint64_t>(MaxPictureBytes))
        throw EOutOfResources();
    return I;
}

void DecodeBitmapFile(const uint8_t* Data, std::size_t Size, TBitmap& Bitmap) {
    const TBitmapFileInfo I = ReadBitmapFileInfo(Data, Size);

    TPaletteEntries Table{};
    for (uint32_t C = 0; C < I.Colors; ++C) {
        const uint8_t* E = Data + I.ColorTable + std::size_t{C} * I.ColorEntryBytes;
        Table[C] = TPaletteEntry{E[2], E[1], E[0], 0};
    }
    Bitmap.SetSize(0, 0);
    Bitmap.SetPixelFormat(I.Format);
    Bitmap.SetSize(I.Width, I.Height);
    if (I.Format == pf8bit)
        Bitmap.SetPalette(Table);

    if (I.Compression == bcRle8 || I.Compression == bcRle4) {
        // Skipped pixels show the table's first colour, as in the system's own loading: in
        // 8 bits the index 0 that a new bitmap holds.
        const auto Put24 = [&](int32_t X, int32_t Y, const TPaletteEntry& E) {
            uint8_t* D = Bitmap.ScanLine(Y) + 3 * static_cast<std::size_t>(X);
            D[0] = E.Blue;
            D[1] = E.Green;
            D[2] = E.Red;
        };
        if (I.Format == pf8bit) {
            DecodeRunLength(
                Data + I.Pixels, I.PixelBytes, I,
                [&](int32_t X, int32_t Y, uint8_t Index) { Bitmap.ScanLine(Y)[X] = Index; });
        } else {
            for (int32_t Y = 0; Y < I.Height; ++Y)
                for (int32_t X = 0; X < I.Width; ++X)
                    Put24(X, Y, Table[0]);
            DecodeRunLength(
                Data + I.Pixels, I.PixelBytes, I,
                [&](int32_t X, int32_t Y, uint8_t Index) { Put24(X, Y, Table[Index]); });
        }
        return;
    }

    const auto W = static_cast<std::size_t>(I.Width);
    for (int32_t Stored = 0; Stored < I.Height; ++Stored) {
        const uint8_t* S = Data + I.Pixels + static_cast<std::size_t>(Stored) * I.RowBytes;
        uint8_t* D = Bitmap.ScanLine(I.TopDown ? Stored : I.Height - 1 - Stored);
        switch (I.BitCount) {
        case 1:
        case 4: {
            const int PerByte = 8 / I.BitCount;
            const uint32_t Mask = (1u << I.BitCount) - 1;
            for (std::size_t X = 0; X < W; ++X, D += 3) {
                const int Shift = 8 - I.BitCount * static_cast<int>(X % PerByte + 1);
                const TPaletteEntry& E = Table[(S[X / PerByte] >> Shift) & Mask];
                D[0] = E.Blue;
                D[1] = E.Green;
                D[2] = E.Red;
            }
            break;
        }
        case 8:
        case 24:
            std::memcpy(D, S, W * (I.BitCount / 8));
            break;
        case 16:
            if (I.Format == pf24bit) {
                for (std::size_t X = 0; X < W; ++X, S += 2, D += 3) {
                    const uint32_t P = U16(S);
                    D[0] = Channel(P, I.Masks[2]);
                    D[1] = Channel(P, I.Masks[1]);
                    D[2] = Channel(P, I.Masks[0]);
                }
            } else {
                const uint16_t Keep = I.Format == pf15bit ? 0x7FFF : 0xFFFF;
                for (std::size_t X = 0; X < W; ++X, S += 2, D += 2) {
                    const uint16_t P = U16(S) & Keep;
                    D[0] = static_cast<uint8_t>(P);
                    D[1] = static_cast<uint8_t>(P >> 8);
                }
            }
            break;
        case 32: {
            const int Step = I.Format == pf32bit ? 4 : 3;
            for (std::size_t X = 0; X < W; ++X, S += 4, D += Step) {
                const uint32_t P = U32(S);
                D[0] = Channel(P, I.Masks[2]);
                D[1] = Channel(P, I.Masks[1]);
                D[2] = Channel(P, I.Masks[0]);
                if (Step == 4)
                    D[3] = 0;
            }
            break;
        }
        }
    }
}

void DecodePictureFile(const std::vector<uint8_t>& File, TBitmap& Bitmap) {
    DecodeBitmapFile(File.data(), File.size(), Bitmap);
}

std::vector<uint8_t> ReadBitmapFileBytes(TByteSource& File, const TGivenUp& GivenUp) {
    const uint64_t Size = File.Size();
    std::vector<uint8_t> Bytes(static_cast<std::size_t>(std::min<uint64_t>(Size, BitmapHeadBytes)));
    ReadPieces(File, Bytes.data(), Bytes.size(), GivenUp);
    const TBitmapFileInfo I = ReadBitmapFileInfo(Bytes.data(), Bytes.size(), Size);
    // Whatever follows the pixel data is no part of the picture.
    const std::size_t Needed = I.Pixels + I.PixelBytes;
    const std::size_t Head = Bytes.size();
    if (Needed <= Head) {
        Bytes.resize(Needed);
        return Bytes;
    }
    try {
        Bytes.resize(Needed);
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    ReadPieces(File, Bytes.data() + Head, Needed - Head, GivenUp);
    return Bytes;
}

namespace {

void LoadInto(TBitmap& Loaded, const std::string& FileName, const TBitmapDecoder& Decode,
              const TFileOpener& Open, const TBitmapFinish& Finish, const TGivenUp& GivenUp) {
    {
        const std::vector<uint8_t> File = [&] {
            const std::unique_ptr<TByteSource> Source = Open(FileName);
            return ReadBitmapFileBytes(*Source, GivenUp);
        }();
        if (GivenUp)
            throw EFOpenError();
        Decode(File, Loaded);
    }
    if (GivenUp)
        throw EFOpenError();
    if (Finish)
        Finish(Loaded);
}

} // namespace

// A worker given up on frees the picture with its job, as it ends.
TBitmapLoad::TBitmapLoad(const std::string& FileName, const TBitmapDecoder& Decode,
                         const TFileOpener& Open, const TBitmapFinish& Finish)
    : FBitmap(std::make_shared<TBitmap>()),
      FWorker([Loaded = FBitmap, Decode, Open, FileName, Finish](const TGivenUp& GivenUp) {
          LoadInto(*Loaded, FileName, Decode, Open, Finish, GivenUp);
      }) {}

std::shared_ptr<TBitmap> TBitmapLoad::Take() const {
    FWorker.Result();
    return FBitmap;
}

std::shared_ptr<TBitmap> LoadBitmapFile(const std::string& FileName, const TBitmapDecoder& Decode,
                                        const TFileOpener& Open, std::chrono::milliseconds Limit,
                                        const TBitmapFinish& Finish) {
    TBitmapLoad Load(FileName, Decode, Open, Finish);
    if (!Load.WaitFor(Limit))
        throw EFOpenError();
    return Load.Take();
}

} // namespace nivora
