#pragma once

// Bitmap files made to order, and the kinds of file every reader of ours must load alike.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BitmapFile.h"

#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace nivora::test {

// A bitmap file as a test wants it: 3 x 2 pixels unless said otherwise; rows are given top
// first, without padding.
struct TFileLayout {
    uint32_t HeaderBytes = 40;
    int32_t Width = 3;
    int32_t Height = 2;
    bool TopDown = false;
    uint16_t BitCount = 24;
    uint32_t Compression = bcRgb;
    std::vector<uint32_t> Masks;   // written after a 40-byte header, inside larger ones
    std::vector<uint32_t> Palette; // 0x00RRGGBB
    uint32_t ColorsUsed = 0;
    std::vector<std::vector<uint8_t>> Rows;
    bool PadLastRow = true;

    TFileLayout Header(uint32_t Bytes) const {
        return With([&](TFileLayout& S) { S.HeaderBytes = Bytes; });
    }
    TFileLayout Size(int32_t W, int32_t H) const {
        return With([&](TFileLayout& S) { S.Width = W, S.Height = H; });
    }
    TFileLayout StoredTopDown() const {
        return With([](TFileLayout& S) { S.TopDown = true; });
    }
    TFileLayout Compressed(uint32_t C) const {
        return With([&](TFileLayout& S) { S.Compression = C; });
    }
    TFileLayout Fields(std::vector<uint32_t> M) const {
        return With([&](TFileLayout& S) { S.Compression = bcBitfields, S.Masks = M; });
    }
    TFileLayout Colours(std::vector<uint32_t> P, uint32_t Used = 0) const {
        return With([&](TFileLayout& S) { S.Palette = P, S.ColorsUsed = Used; });
    }
    TFileLayout LastRowUnpadded() const {
        return With([](TFileLayout& S) { S.PadLastRow = false; });
    }

private:
    template <class F> TFileLayout With(F&& Change) const {
        TFileLayout S = *this;
        Change(S);
        return S;
    }
};

inline TFileLayout Layout(uint16_t BitCount, std::vector<std::vector<uint8_t>> Rows) {
    TFileLayout S;
    S.BitCount = BitCount;
    S.Rows = std::move(Rows);
    return S;
}

inline void Put(std::vector<uint8_t>& Out, uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I)
        Out.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

inline std::vector<uint8_t> MakeFile(const TFileLayout& S) {
    std::vector<uint8_t> Header;
    const bool Core = S.HeaderBytes == 12;
    Put(Header, S.HeaderBytes, 4);
    if (Core) {
        Put(Header, static_cast<uint32_t>(S.Width), 2);
        Put(Header, static_cast<uint32_t>(S.Height), 2);
        Put(Header, 1, 2);
        Put(Header, S.BitCount, 2);
    } else {
        Put(Header, static_cast<uint32_t>(S.Width), 4);
        Put(Header, static_cast<uint32_t>(S.TopDown ? -S.Height : S.Height), 4);
        Put(Header, 1, 2);
        Put(Header, S.BitCount, 2);
        Put(Header, S.Compression, 4);
        Put(Header, 0, 4);
        Put(Header, 2835, 4);
        Put(Header, 2835, 4);
        Put(Header, S.ColorsUsed, 4);
        Put(Header, 0, 4);
        for (uint32_t M : S.Masks)
            Put(Header, M, 4);
        while (Header.size() < S.HeaderBytes && S.HeaderBytes > 40)
            Header.push_back(0);
    }
    for (uint32_t C : S.Palette) {
        Put(Header, C, 3);
        if (!Core)
            Header.push_back(0);
    }
    std::vector<uint8_t> Pixels;
    for (std::size_t I = 0; I < S.Rows.size(); ++I) {
        const auto& Row = S.Rows[S.TopDown ? I : S.Rows.size() - 1 - I];
        Pixels.insert(Pixels.end(), Row.begin(), Row.end());
        const bool Last = I + 1 == S.Rows.size();
        if (!Last || S.PadLastRow)
            while (Pixels.size() % 4 != 0)
                Pixels.push_back(0);
    }
    std::vector<uint8_t> File = {'B', 'M'};
    Put(File, static_cast<uint32_t>(14 + Header.size() + Pixels.size()), 4);
    Put(File, 0, 4);
    Put(File, static_cast<uint32_t>(14 + Header.size()), 4);
    File.insert(File.end(), Header.begin(), Header.end());
    File.insert(File.end(), Pixels.begin(), Pixels.end());
    return File;
}

inline std::vector<uint8_t> Words(std::initializer_list<uint16_t> Values) {
    std::vector<uint8_t> Row;
    for (uint16_t V : Values)
        Put(Row, V, 2);
    return Row;
}

inline std::vector<uint8_t> Longs(std::initializer_list<uint32_t> Values) {
    std::vector<uint8_t> Row;
    for (uint32_t V : Values)
        Put(Row, V, 4);
    return Row;
}

// The message of the E that Action raises, or what happened instead.
template <class E, class F> std::string MessageOf(F&& Action) {
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    } catch (const std::exception& Other) {
        return std::string("other exception: ") + Other.what();
    }
    return "(nothing raised)";
}

inline std::vector<uint32_t> RowRGB(const TBitmap& B, int32_t Y) {
    std::vector<uint32_t> Row;
    for (int32_t X = 0; X < B.Width(); ++X)
        Row.push_back(B.PixelRGB(X, Y));
    return Row;
}

inline const char* FormatName(TPixelFormat F) {
    const char* Names[] = {"pfDevice", "pf1bit",  "pf4bit",  "pf8bit",
                           "pf15bit",  "pf16bit", "pf24bit", "pf32bit"};
    return F <= pf32bit ? Names[F] : "?";
}

// Tiny run-length files that declare huge pictures, from a run and an end of bitmap: every
// reader must refuse them before it makes anything.
struct TBombCase {
    const char* Name;
    std::vector<uint8_t> File;
};

inline std::vector<TBombCase> RunLengthBombs() {
    return {
        {"122-byte 4-bit run-length file of 26,700 x 26,700",
         MakeFile(Layout(4, {{255, 0x12, 0, 1}})
                      .Size(26700, 26700)
                      .Compressed(bcRle4)
                      .Colours(std::vector<uint32_t>(16, 0x808080)))},
        {"1 KB 8-bit run-length file of 46,000 x 46,000",
         MakeFile(Layout(8, {{255, 1, 0, 1}})
                      .Size(46000, 46000)
                      .Compressed(bcRle8)
                      .Colours(std::vector<uint32_t>(256, 0x808080)))},
    };
}

// One file of each kind a reader meets, 2 rows high, and what it must load as.
struct TFileCase {
    const char* Name;
    TFileLayout Layout;
    TPixelFormat Format;
    std::vector<uint32_t> Top; // pixels as 0x00RRGGBB
    std::vector<uint32_t> Bottom;
};

inline std::vector<TFileCase> FileCases() {
    const std::vector<uint32_t> Grey2 = {0x000000, 0xFFFFFF};
    const std::vector<uint32_t> Colours4 = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    const std::vector<uint8_t> Bytes24Top = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<uint8_t> Bytes24Bottom = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    const std::vector<uint32_t> Top24 = {0x030201, 0x060504, 0x090807};
    const std::vector<uint32_t> Bottom24 = {0x070809, 0x040506, 0x010203};
    const std::vector<uint32_t> Primaries = {0xFF0000, 0x00FF00, 0x0000FF};
    const std::vector<uint8_t> Bytes24Top5 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<uint8_t> Bytes24Bottom5 = {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const std::vector<uint32_t> Top24_5 = {0x030201, 0x060504, 0x090807, 0x0C0B0A, 0x0F0E0D};
    const std::vector<uint32_t> Bottom24_5 = {0x0D0E0F, 0x0A0B0C, 0x070809, 0x040506, 0x010203};
    return {
        {"1-bit",
         Layout(1, {{0xA0, 0x40}, {0x00, 0xC0}}).Size(10, 2).Colours(Grey2),
         pf24bit,
         {0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF},
         {0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF}},
        {"4-bit",
         Layout(4, {{0x12, 0x30}, {0x33, 0x00}}).Colours(Colours4, 4),
         pf24bit,
         Primaries,
         {0x0000FF, 0x0000FF, 0x102030}},
        {"8-bit",
         Layout(8, {{1, 2, 3}, {0, 0, 1}}).Colours(Colours4, 4),
         pf8bit,
         Primaries,
         {0x102030, 0x102030, 0xFF0000}},
        {"8-bit core header",
         Layout(8, {{0, 1, 2}, {3, 4, 5}}).Header(12).Colours(std::vector<uint32_t>(256, 0x405060)),
         pf8bit,
         {0x405060, 0x405060, 0x405060},
         {0x405060, 0x405060, 0x405060}},
        {"16-bit without masks is 5-5-5",
         Layout(16, {Words({0x7C00, 0x03E0, 0x001F}), Words({0x7FFF, 0, 0x4210})}),
         pf15bit,
         Primaries,
         {0xFFFFFF, 0, 0x848484}},
        {"16-bit 5-6-5",
         Layout(16, {Words({0xF800, 0x07E0, 0x001F}), Words({0xFFFF, 0, 0x8410})})
             .Fields({0xF800, 0x07E0, 0x001F}),
         pf16bit,
         Primaries,
         {0xFFFFFF, 0, 0x848284}},
        {"16-bit 5-5-5 masks",
         Layout(16, {Words({0x7C00, 0x03E0, 0x001F}), Words({0x7FFF, 0, 0})})
             .Fields({0x7C00, 0x03E0, 0x001F}),
         pf15bit,
         Primaries,
         {0xFFFFFF, 0, 0}},
        {"16-bit 4-4-4 masks in a version 4 header",
         Layout(16, {Words({0x0F00, 0x00F0, 0x000F}), Words({0x0FFF, 0x0F0F, 0})})
             .Header(108)
             .Fields({0x0F00, 0x00F0, 0x000F}),
         pf24bit,
         Primaries,
         {0xFFFFFF, 0xFF00FF, 0}},
        {"24-bit", Layout(24, {Bytes24Top, Bytes24Bottom}), pf24bit, Top24, Bottom24},
        {"24-bit top-down", Layout(24, {Bytes24Top, Bytes24Bottom}).StoredTopDown(), pf24bit, Top24,
         Bottom24},
        {"24-bit core header", Layout(24, {Bytes24Top, Bytes24Bottom}).Header(12), pf24bit, Top24,
         Bottom24},
        {"24-bit without the last row's padding",
         Layout(24, {Bytes24Top, Bytes24Bottom}).LastRowUnpadded(), pf24bit, Top24, Bottom24},
        {"32-bit with alpha bytes",
         Layout(32, {Longs({0xFF112233, 0x80445566, 0x01778899}), Longs({0, 0, 0})}),
         pf32bit,
         {0x112233, 0x445566, 0x778899},
         {0, 0, 0}},
        {"32-bit masks in a version 5 header",
         Layout(32, {Longs({0x112233, 0x445566, 0x778899}), Longs({0, 0, 0})})
             .Header(124)
             .Fields({0xFF0000, 0x00FF00, 0x0000FF}),
         pf32bit,
         {0x112233, 0x445566, 0x778899},
         {0, 0, 0}},
        {"32-bit red and blue swapped",
         Layout(32, {Longs({0x112233, 0x445566, 0x778899}), Longs({0, 0, 0})})
             .Fields({0x0000FF, 0x00FF00, 0xFF0000}),
         pf24bit,
         {0x332211, 0x665544, 0x998877},
         {0, 0, 0}},
        // Bottom row: a run of 2, an absolute run of 3 with its padding byte, a run past the
        // row's end; end of line. Top row: a delta of 1, a run of 2, end of bitmap.
        {"8-bit run-length",
         Layout(8, {{2, 1, 0, 3, 2, 3, 1, 0, 3, 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}})
             .Size(5, 2)
             .Compressed(bcRle8)
             .Colours(Colours4, 4),
         pf8bit,
         {0x102030, 0x0000FF, 0x0000FF, 0x102030, 0x102030},
         {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000}},
        // A delta that moves up a row, and data that ends without an end-of-bitmap code.
        {"8-bit run-length with a delta to the next row",
         Layout(8, {{1, 1, 0, 2, 2, 1, 2, 2}}).Size(5, 2).Compressed(bcRle8).Colours(Colours4, 4),
         pf8bit,
         {0x102030, 0x102030, 0x102030, 0x00FF00, 0x00FF00},
         {0xFF0000, 0x102030, 0x102030, 0x102030, 0x102030}},
        // Bottom row: a run of 5 alternating nibbles, an early end of line. Top row: an
        // absolute run of 5 nibbles in 3 bytes and a padding byte, a run of 1, end of bitmap.
        {"4-bit run-length",
         Layout(4, {{5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 1, 0x20, 0, 1}})
             .Size(6, 2)
             .Compressed(bcRle4)
             .Colours(Colours4, 4),
         pf24bit,
         {0x0000FF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00},
         {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000, 0x102030}},
        // An absolute run of 3 nibbles in 2 bytes, a delta, a run of 1.
        {"4-bit run-length with a delta",
         Layout(4, {{0, 3, 0x31, 0x20, 0, 2, 1, 0, 1, 0x30, 0, 0, 0, 1}})
             .Size(5, 2)
             .Compressed(bcRle4)
             .Colours(Colours4, 4),
         pf24bit,
         {0x102030, 0x102030, 0x102030, 0x102030, 0x102030},
         {0x0000FF, 0xFF0000, 0x00FF00, 0x102030, 0x0000FF}},
        {"24-bit 5 wide, rows padded", Layout(24, {Bytes24Top5, Bytes24Bottom5}).Size(5, 2),
         pf24bit, Top24_5, Bottom24_5},
    };
}

// A bit-field file, 3 x 2, whose red, green and blue fields are RedBits, GreenBits and
// BlueBits wide, packed downwards from the top of a 16-bit pixel, or of a 32-bit one
// when they do not fit; Pixels hold field values (red, green, blue), top row first, and
// Expected the colours an image viewer shows for them.
struct TFieldCase {
    const char* Name;
    int RedBits, GreenBits, BlueBits;
    std::vector<std::array<uint32_t, 3>> Pixels;
    std::vector<uint32_t> Expected; // 0x00RRGGBB

    uint16_t BitCount() const { return RedBits + GreenBits + BlueBits <= 16 ? 16 : 32; }
    uint32_t Mask(int Channel) const {
        const int Bits[3] = {RedBits, GreenBits, BlueBits};
        int Shift = BitCount();
        for (int C = 0; C <= Channel; ++C)
            Shift -= Bits[C];
        return ((1u << Bits[Channel]) - 1) << Shift;
    }
    TFileLayout Layout() const {
        std::vector<std::vector<uint8_t>> Rows(2);
        for (std::size_t I = 0; I < Pixels.size(); ++I) {
            uint32_t P = 0;
            for (int C = 0; C < 3; ++C)
                P |= Pixels[I][C] << std::countr_zero(Mask(C)) & Mask(C);
            Put(Rows[I / 3], P, BitCount() / 8);
        }
        TFileLayout S = test::Layout(BitCount(), Rows);
        return S.Fields({Mask(0), Mask(1), Mask(2)});
    }
};

// Channels of every width from 1 to 8 bits, and 10: full, zero and the values about the
// middle and the bottom of each, which show rounding. Top row: white, then two mixes;
// bottom row: black, a mix, and magenta.
inline std::vector<TFieldCase> FieldCases() {
    struct TWidth {
        int Bits;
        uint32_t Low, LowShown, Mid, MidShown, High, HighShown;
    };
    const TWidth Widths[] = {
        {1, 1, 255, 0, 0, 1, 255},   {2, 1, 85, 1, 85, 2, 170},     {3, 1, 36, 3, 109, 4, 146},
        {4, 1, 17, 7, 119, 8, 136},  {5, 1, 8, 15, 123, 16, 132},   {6, 1, 4, 31, 125, 32, 130},
        {7, 1, 2, 63, 126, 64, 129}, {8, 1, 1, 127, 127, 128, 128}, {10, 7, 2, 511, 127, 512, 128},
    };
    static const char* const Names[] = {"1-1-1", "2-2-2", "3-3-3", "4-4-4",   "5-5-5 high",
                                        "6-6-6", "7-7-7", "8-8-8", "10-10-10"};
    std::vector<TFieldCase> Cases;
    int N = 0;
    for (const TWidth& W : Widths) {
        const uint32_t Max = (1u << W.Bits) - 1;
        const auto Packed = [](uint32_t R, uint32_t G, uint32_t B) { return R << 16 | G << 8 | B; };
        Cases.push_back({Names[N++],
                         W.Bits,
                         W.Bits,
                         W.Bits,
                         {{Max, Max, Max},
                          {W.Low, W.Mid, W.High},
                          {W.High, W.Low, W.Mid},
                          {0, 0, 0},
                          {W.Mid, W.High, W.Low},
                          {Max, 0, Max}},
                         {0xFFFFFF, Packed(W.LowShown, W.MidShown, W.HighShown),
                          Packed(W.HighShown, W.LowShown, W.MidShown), 0,
                          Packed(W.MidShown, W.HighShown, W.LowShown), 0xFF00FF}});
    }
    Cases.push_back({"2-3-1",
                     2,
                     3,
                     1,
                     {{3, 7, 1}, {0, 0, 1}, {3, 0, 0}, {0, 7, 0}, {1, 3, 0}, {2, 4, 1}},
                     {0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x556D00, 0xAA92FF}});
    Cases.push_back({"1-9-2 and 4 bits unused",
                     1,
                     9,
                     2,
                     {{1, 511, 3}, {0, 0, 3}, {1, 0, 0}, {0, 511, 0}, {0, 255, 1}, {1, 256, 2}},
                     {0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x007F55, 0xFF80AA}});
    return Cases;
}

} // namespace nivora::test
