#include "platform/graphics/BitmapFile.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageSize.h"
#include "platform/graphics/WithPixelSize.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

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

// The file's bytes in order: what was read of its head, then the rest piece by piece.
class TFileCursor {
public:
    TFileCursor(TByteSource& File, std::vector<uint8_t> Head, const TGivenUp& GivenUp)
        : FFile(File), FHead(std::move(Head)), FGivenUp(GivenUp) {}

    void Read(uint8_t* To, std::size_t Bytes) {
        const std::size_t FromHead = FAt < FHead.size() ? std::min(Bytes, FHead.size() - FAt) : 0;
        if (FromHead > 0)
            std::memcpy(To, FHead.data() + FAt, FromHead);
        FAt += FromHead;
        if (FromHead < Bytes) {
            ReadPieces(FFile, To + FromHead, Bytes - FromHead, FGivenUp);
            FAt += Bytes - FromHead;
        }
    }
    void SkipTo(std::size_t Offset) {
        std::vector<uint8_t> Gap(std::min<std::size_t>(Offset - FAt, 64u << 10));
        while (FAt < Offset)
            Read(Gap.data(), std::min(Gap.size(), Offset - FAt));
    }

private:
    TByteSource& FFile;
    const std::vector<uint8_t> FHead;
    const TGivenUp& FGivenUp;
    std::size_t FAt = 0;
};

// Run-length data taken a command at a time from a window over the cursor, so that however
// long the data, no more than the window is held.
class TRunLengthInput {
public:
    TRunLengthInput(TFileCursor& Cursor, std::size_t Bytes) : FCursor(Cursor), FLeft(Bytes) {}

    // The next Bytes bytes, or nullptr when fewer are left.
    const uint8_t* Take(std::size_t Bytes) {
        if (FEnd - FBegin < Bytes) {
            std::memmove(FWindow.data(), FWindow.data() + FBegin, FEnd - FBegin);
            FEnd -= FBegin;
            FBegin = 0;
            const std::size_t More = std::min(FLeft, FWindow.size() - FEnd);
            FCursor.Read(FWindow.data() + FEnd, More);
            FEnd += More;
            FLeft -= More;
            if (FEnd < Bytes)
                return nullptr;
        }
        FBegin += Bytes;
        return FWindow.data() + FBegin - Bytes;
    }

private:
    TFileCursor& FCursor;
    std::size_t FLeft;
    std::vector<uint8_t> FWindow = std::vector<uint8_t>(64u << 10);
    std::size_t FBegin = 0;
    std::size_t FEnd = 0;
};

// Run-length pixels, bottom row first: Pixel(X, Row, Index) with Row counted from the bottom,
// never decreasing. Runs are clipped at the row's end; pixels that a delta or an early end of
// line or bitmap skips are not given. Data that stops without an end-of-bitmap code ends the
// picture where it stops.
template <class Put>
void DecodeRunLength(TRunLengthInput& In, const TBitmapFileInfo& I, Put&& Pixel) {
    const bool Nibbles = I.Compression == bcRle4;
    int64_t X = 0;
    int64_t Y = 0;
    const auto Emit = [&](uint8_t Index) {
        if (X < I.Width && Y < I.Height)
            Pixel(static_cast<int32_t>(X), static_cast<int32_t>(Y), Index);
        ++X;
    };
    while (Y < I.Height) {
        const uint8_t* Command = In.Take(2);
        if (Command == nullptr)
            break;
        const uint8_t Count = Command[0];
        const uint8_t Code = Command[1];
        if (Count > 0) {
            for (int N = 0; N < Count; ++N)
                Emit(Nibbles ? (N % 2 == 0 ? Code >> 4 : Code & 0x0F) : Code);
        } else if (Code == 0) {
            X = 0;
            ++Y;
        } else if (Code == 1) {
            break;
        } else if (Code == 2) {
            const uint8_t* Delta = In.Take(2);
            if (Delta == nullptr)
                break;
            X += Delta[0];
            Y += Delta[1];
        } else {
            // Absolute run: Code pixels, then padding to a whole 16-bit word.
            const std::size_t Bytes = Nibbles ? (Code + 1u) / 2 : Code;
            const uint8_t* Run = In.Take(Bytes);
            if (Run == nullptr)
                break;
            for (int N = 0; N < Code; ++N) {
                const uint8_t B = Run[Nibbles ? N / 2 : N];
                Emit(Nibbles ? (N % 2 == 0 ? B >> 4 : B & 0x0F) : B);
            }
            if (Bytes % 2 != 0 && In.Take(1) == nullptr)
                break;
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

namespace {

// What a band of rows holds at most, as the file stores them or decodes them: enough rows that
// a band costs little more than its pixels, few enough that it is nothing beside the picture.
constexpr std::size_t BandBytes = 1u << 20;

// A stored row S of a file of 16 to 32 bits into D, a row of I.Format.
void DecodeRow(const uint8_t* S, uint8_t* D, const TBitmapFileInfo& I) {
    const auto W = static_cast<std::size_t>(I.Width);
    switch (I.BitCount) {
    case 24:
        std::memcpy(D, S, W * 3);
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
    default: {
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

// The picture's pixel for each colour-table index, converted once as Draw converts it, so
// that the pixels of an indexed file go straight into the picture, with nothing in between.
class TIndexLookup {
public:
    TIndexLookup(const TPaletteEntries& Table, const TBitmap& Picture)
        : FSize(BytesPerPixel(Picture.PixelFormat())) {
        TBitmap Indexes;
        Indexes.SetPixelFormat(pf8bit);
        Indexes.SetPalette(Table);
        Indexes.SetSize(256, 1);
        for (int Index = 0; Index < 256; ++Index)
            Indexes.ScanLine(0)[Index] = static_cast<uint8_t>(Index);
        FPixels.SetPixelFormat(Picture.PixelFormat());
        if (Picture.HasPalette())
            FPixels.SetPalette(Picture.Palette());
        FPixels.SetSize(256, 1);
        FPixels.Draw(0, 0, Indexes);
        FRow = FPixels.ScanLine(0);
    }
    void Put(uint8_t* Row, int32_t X, uint8_t Index) const {
        WithPixelSize(FSize, [&](auto Size) {
            std::memcpy(Row + std::ptrdiff_t{X} * Size, FRow + Index * Size, Size);
        });
    }
    // Row's first Count pixels from Indexes, one a byte.
    void PutRow(uint8_t* Row, const uint8_t* Indexes, int32_t Count) const {
        WithPixelSize(FSize, [&](auto Size) {
            for (int32_t X = 0; X < Count; ++X, Row += Size)
                std::memcpy(Row, FRow + Indexes[X] * Size, Size);
        });
    }

private:
    TBitmap FPixels;
    const uint8_t* FRow;
    int FSize;
};

// One stored row of 1, 4 or 8 bits as indexes, one a byte.
const uint8_t* RowIndexes(const uint8_t* S, const TBitmapFileInfo& I, std::vector<uint8_t>& Out) {
    if (I.BitCount == 8)
        return S;
    const int PerByte = 8 / I.BitCount;
    const uint32_t Mask = (1u << I.BitCount) - 1;
    for (std::size_t X = 0; X < Out.size(); ++X) {
        const int Shift = 8 - I.BitCount * static_cast<int>(X % PerByte + 1);
        Out[X] = static_cast<uint8_t>((S[X / PerByte] >> Shift) & Mask);
    }
    return Out.data();
}

// The picture's rows of a file of 16 to 32 bits in the file's own format, a band at a time:
// each band is drawn into the picture, converted to its format, once it is done.
class TBands {
public:
    TBands(const TBitmapFileInfo& I, TBitmap& Picture, int32_t Rows) : FPicture(Picture) {
        FBand.SetPixelFormat(I.Format);
        FBand.SetSize(I.Width, Rows);
    }
    // Starts the band of picture rows Top to Top + Rows - 1.
    void Begin(int32_t Top, int32_t Rows) {
        if (FBand.Height() != Rows)
            FBand.SetHeight(Rows);
        FTop = Top;
    }
    uint8_t* Row(int32_t Top) { return FBand.ScanLine(Top - FTop); }
    void End() { FPicture.Draw(0, FTop, FBand); }

private:
    TBitmap& FPicture;
    TBitmap FBand;
    int32_t FTop = 0;
};

// Uncompressed rows, read a band at a time. Between bands the work stops once it is given
// up on.
void DecodeStoredRows(TFileCursor& File, const TBitmapFileInfo& I, const TPaletteEntries& Table,
                      TBitmap& Picture, const TGivenUp& GivenUp) {
    const auto RowBytes = static_cast<std::size_t>(I.RowBytes);
    const auto Decoded =
        static_cast<std::size_t>(PixelRowBytes(I.Width, BytesPerPixel(I.Format) * 8));
    const auto Band = static_cast<int32_t>(std::clamp<std::size_t>(
        BandBytes / std::max(RowBytes, Decoded), 1, static_cast<std::size_t>(I.Height)));
    std::vector<uint8_t> Data(RowBytes * static_cast<std::size_t>(Band));
    std::optional<TIndexLookup> Lookup;
    std::optional<TBands> Bands;
    std::vector<uint8_t> Indexes;
    if (I.BitCount <= 8) {
        Lookup.emplace(Table, Picture);
        Indexes.resize(static_cast<std::size_t>(I.Width));
    } else {
        Bands.emplace(I, Picture, Band);
    }
    for (int32_t First = 0; First < I.Height;) {
        if (GivenUp)
            throw EFOpenError();
        const int32_t Rows = std::min(Band, I.Height - First);
        // The last row's padding may be left out of the file.
        File.Read(Data.data(), std::min(RowBytes * static_cast<std::size_t>(Rows),
                                        I.PixelBytes - RowBytes * static_cast<std::size_t>(First)));
        if (Bands)
            Bands->Begin(I.TopDown ? First : I.Height - First - Rows, Rows);
        for (int32_t R = 0; R < Rows; ++R) {
            const uint8_t* Stored = Data.data() + RowBytes * static_cast<std::size_t>(R);
            const int32_t Top = I.TopDown ? First + R : I.Height - 1 - First - R;
            if (Lookup)
                Lookup->PutRow(Picture.ScanLine(Top), RowIndexes(Stored, I, Indexes), I.Width);
            else
                DecodeRow(Stored, Bands->Row(Top), I);
        }
        if (Bands)
            Bands->End();
        First += Rows;
    }
}

// Run-length rows, straight into the picture as the data comes, bottom row first. Rows are
// filled with the table's first colour as they are reached: the pixels that run-length data
// skips show it, as in the system's own loading (in 8 bits the index 0 a new bitmap holds).
void DecodeRunLengthRows(TFileCursor& File, const TBitmapFileInfo& I, const TPaletteEntries& Table,
                         TBitmap& Picture, const TGivenUp& GivenUp) {
    const TIndexLookup Lookup(Table, Picture);
    int32_t Filled = 0; // rows from the bottom
    const auto FillTo = [&](int32_t FromBottom) {
        for (; Filled <= FromBottom; ++Filled) {
            if (GivenUp)
                throw EFOpenError();
            uint8_t* Row = Picture.ScanLine(I.Height - 1 - Filled);
            for (int32_t X = 0; X < I.Width; ++X)
                Lookup.Put(Row, X, 0);
        }
    };
    int32_t Y = -1;
    uint8_t* Row = nullptr;
    TRunLengthInput In(File, I.PixelBytes);
    DecodeRunLength(In, I, [&](int32_t X, int32_t FromBottom, uint8_t Index) {
        if (FromBottom != Y) {
            FillTo(FromBottom);
            Y = FromBottom;
            Row = Picture.ScanLine(I.Height - 1 - Y);
        }
        Lookup.Put(Row, X, Index);
    });
    FillTo(I.Height - 1);
}

// Decodes File into Picture, in the file's own format and colour table when FileFormat,
// otherwise in Picture's format (and palette). The file's head is judged before anything is
// made; then only Picture, a band and a window of the file are held.
void DecodeInto(TByteSource& File, const TGivenUp& GivenUp, TBitmap& Picture, bool FileFormat) {
    const uint64_t Size = File.Size();
    std::vector<uint8_t> Head(static_cast<std::size_t>(std::min<uint64_t>(Size, BitmapHeadBytes)));
    ReadPieces(File, Head.data(), Head.size(), GivenUp);
    const TBitmapFileInfo I = ReadBitmapFileInfo(Head.data(), Head.size(), Size);
    const TPixelFormat Format = FileFormat ? I.Format : Picture.PixelFormat();
    const auto Held = PixelMemoryBytes(PixelRowBytes(I.Width, BytesPerPixel(Format) * 8), I.Height);
    if (!Held || *Held > MaxPictureBytes)
        throw EOutOfResources();

    TPaletteEntries Table{};
    for (uint32_t C = 0; C < I.Colors; ++C) {
        const uint8_t* E = Head.data() + I.ColorTable + std::size_t{C} * I.ColorEntryBytes;
        Table[C] = TPaletteEntry{E[2], E[1], E[0], 0};
    }
    Picture.SetSize(0, 0);
    Picture.SetPixelFormat(Format);
    if (FileFormat && Format == pf8bit)
        Picture.SetPalette(Table);
    Picture.SetSize(I.Width, I.Height);

    TFileCursor Cursor(File, std::move(Head), GivenUp);
    Cursor.SkipTo(I.Pixels);
    if (I.Compression == bcRle8 || I.Compression == bcRle4)
        DecodeRunLengthRows(Cursor, I, Table, Picture, GivenUp);
    else
        DecodeStoredRows(Cursor, I, Table, Picture, GivenUp);
}

// A picture's bytes held in memory, read as a file.
class TMemoryBytes : public TByteSource {
public:
    TMemoryBytes(const uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    uint64_t Size() const override { return FSize; }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        if (Bytes > FSize - FAt)
            throw EFOpenError();
        std::memcpy(To, FData + FAt, Bytes);
        FAt += Bytes;
        return Bytes;
    }

private:
    const uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

} // namespace

void DecodeBitmapFile(const uint8_t* Data, std::size_t Size, TBitmap& Bitmap) {
    if (Data == nullptr)
        Invalid();
    TMemoryBytes File(Data, Size);
    const TGivenUp Never{false};
    DecodeInto(File, Never, Bitmap, true);
}

void DecodePictureFile(TByteSource& File, const TGivenUp& GivenUp, TBitmap& Bitmap) {
    DecodeInto(File, GivenUp, Bitmap, Bitmap.PixelFormat() == pfDevice);
}

TBitmapDecoder WholeFile(TBytesDecoder Decode) {
    return
        [Decode = std::move(Decode)](TByteSource& File, const TGivenUp& GivenUp, TBitmap& Bitmap) {
            const std::vector<uint8_t> Bytes = ReadBitmapFileBytes(File, GivenUp);
            if (GivenUp)
                throw EFOpenError();
            Decode(Bytes, Bitmap);
        };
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
        const std::unique_ptr<TByteSource> Source = Open(FileName);
        Decode(*Source, GivenUp, Loaded);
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
