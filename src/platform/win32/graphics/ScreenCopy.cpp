/*
 * Shows 15- and 16-bit frames on a 32-bit screen by widening the pixels in memory and copying the
 * result to the window. Build checks format and screen, learns the system's conversion into one
 * table per channel, and only then makes the 32-bit section; a non-null FBits marks all of that as
 * done. Present and PresentRects widen pixels into the section through WidenRows, then blit from
 * it. Free drops the section and the pointer into it together, and Build starts with it, so a
 * Build that stops early leaves nothing ready.
 */
#include "platform/win32/graphics/ScreenCopy.h"

#include <emmintrin.h>

#include <vector>

namespace nivora {

namespace {

// A top-down section of Format, Width x Height; nothing held when it cannot be made.
void BuildSection(TMemoryDib& Section, TPixelFormat Format, int32_t Width, int32_t Height) {
    TDibHeader Info;
    // A negative height in the header asks for rows from the top down, so the section's first row
    // is the frame's first row.
    if (MakeDibHeader(Info, Format, Width, -Height, nullptr))
        Section.Build(Info);
}

} // namespace

// Each channel's values, then a spread of mixed pixels, go through the system's own copy
// from a 16-bit section to a 32-bit one; the tables hold what came out, and are used only
// when the mixed pixels are their channels' results combined.
bool TScreenCopy::ReadConversion(TPixelFormat Format) {
    const bool Wide = Format == pf16bit;
    // Red sits on top of green, which starts at bit 5 in both formats: six bits of green put red
    // at bit 11, five put it at bit 10.
    FRedShift = Wide ? 11 : 10;
    FGreenMask = Wide ? 63 : 31;
    FGreenBits = Wide ? 6 : 5;
    std::vector<uint16_t> Probe;
    // The order is 32 reds, all greens, 32 blues, then the mixed pixels, and the read-back below
    // must walk it the same way. For pf16bit the blues end at 32 + 64 + 32, so Mixed is 128.
    for (uint32_t V = 0; V < 32; ++V)
        Probe.push_back(static_cast<uint16_t>(V << FRedShift));
    for (uint32_t V = 0; V <= FGreenMask; ++V)
        Probe.push_back(static_cast<uint16_t>(V << 5));
    for (uint32_t V = 0; V < 32; ++V)
        Probe.push_back(static_cast<uint16_t>(V));
    const std::size_t Mixed = Probe.size();
    // Steps of 97 give 676 pixels spread over the 16-bit range. In pf15bit those from 32768 up
    // have the top bit set, which the masks in the check below ignore, so the system must ignore
    // it too.
    for (uint32_t V = 0; V < 65536; V += 97)
        Probe.push_back(static_cast<uint16_t>(V));
    const auto Count = static_cast<int32_t>(Probe.size());

    TMemoryDib Source, Dest;
    BuildSection(Source, Format, Count, 1);
    BuildSection(Dest, pf32bit, Count, 1);
    if (Source.DC() == nullptr || Dest.DC() == nullptr)
        return false;
    CopyMemory(Source.Bits(), Probe.data(), Probe.size() * 2);
    if (!BitBlt(Dest.DC(), 0, 0, Count, 1, Source.DC(), 0, 0, SRCCOPY))
        return false;
    const auto* Out = reinterpret_cast<const uint32_t*>(Dest.Bits());
    std::size_t I = 0;
    for (uint32_t& R : FRed)
        R = Out[I++];
    for (uint32_t V = 0; V <= FGreenMask; ++V)
        FGreen[V] = Out[I++];
    for (uint32_t& B : FBlue)
        B = Out[I++];
    for (I = Mixed; I < Probe.size(); ++I) {
        const uint32_t P = Probe[I];
        if (Out[I] != (FRed[(P >> FRedShift) & 31] | FGreen[(P >> 5) & FGreenMask] | FBlue[P & 31]))
            return false;
    }
    // Repeated top bits are tried first, the bare shift only if they do not match. When neither
    // matches, the tables still hold and WidenRows looks up one pixel at a time.
    FRepeat = TablesWiden(true);
    FWiden = FRepeat || TablesWiden(false);
    return true;
}

bool TScreenCopy::TablesWiden(bool Repeat) const {
    const auto Widen = [Repeat](uint32_t V, int Bits) {
        // With 5 bits, 19 shifts up to 152, and 152 >> 5 is 4, so repeating gives 156. The largest
        // value, 31, becomes 255 with repeating and 248 without.
        const uint32_t Up = V << (8 - Bits);
        return Repeat ? Up | (Up >> Bits) : Up;
    };
    for (uint32_t V = 0; V < 32; ++V)
        if (FRed[V] != Widen(V, 5) << 16 || FBlue[V] != Widen(V, 5))
            return false;
    for (uint32_t V = 0; V <= FGreenMask; ++V)
        if (FGreen[V] != Widen(V, FGreenBits) << 8)
            return false;
    return true;
}

// Frame and section are both indexed by the same running pixel number, so First and Count may span
// several rows. The callers have already made sure that FBits is set and that the frame has the
// section's size.
void TScreenCopy::WidenRows(const uint16_t* Frame, std::size_t First, std::size_t Count) const {
    const int Shift = FRedShift;
    const uint32_t GreenMask = FGreenMask;
    std::size_t I = First;
    // From here on Count is the index one past the last pixel.
    Count += First;
    if (FWiden) {
        // Eight pixels at a time, each channel in a 16-bit lane: shifted up to 8 bits and,
        // when the system does so, its top bits repeated below.
        const __m128i RedShift = _mm_cvtsi32_si128(Shift);
        const __m128i GreenUp = _mm_cvtsi32_si128(8 - FGreenBits);
        const __m128i GreenDown = _mm_cvtsi32_si128(FGreenBits);
        const __m128i Five = _mm_set1_epi16(31);
        const __m128i Green = _mm_set1_epi16(static_cast<int16_t>(GreenMask));
        // All ones keeps the repeated bits and all zeros drops them, so the loop needs no branch.
        const __m128i Keep = FRepeat ? _mm_set1_epi16(-1) : _mm_setzero_si128();
        // First can fall on any pixel, hence the unaligned loads and stores.
        for (; I + 8 <= Count; I += 8) {
            const __m128i P = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Frame + I));
            __m128i R = _mm_slli_epi16(_mm_and_si128(_mm_srl_epi16(P, RedShift), Five), 3);
            __m128i G = _mm_sll_epi16(_mm_and_si128(_mm_srli_epi16(P, 5), Green), GreenUp);
            __m128i B = _mm_slli_epi16(_mm_and_si128(P, Five), 3);
            R = _mm_or_si128(R, _mm_and_si128(_mm_srli_epi16(R, 5), Keep));
            G = _mm_or_si128(G, _mm_and_si128(_mm_srl_epi16(G, GreenDown), Keep));
            B = _mm_or_si128(B, _mm_and_si128(_mm_srli_epi16(B, 5), Keep));
            // Low holds green above blue, and red has a zero byte above it; interleaving the two
            // gives 0x00RRGGBB. Red 0x12, green 0x34 and blue 0x56 make Low 0x3456 and the pixel
            // 0x00123456.
            const __m128i Low = _mm_or_si128(_mm_slli_epi16(G, 8), B);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(FBits + I), _mm_unpacklo_epi16(Low, R));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(FBits + I + 4), _mm_unpackhi_epi16(Low, R));
        }
    }
    // Finishes the last pixels, seven at most, after the fast loop, or does the whole run when the
    // tables are no plain widening. Both ways give the same colours.
    for (; I < Count; ++I) {
        const uint32_t P = Frame[I];
        FBits[I] = FRed[(P >> Shift) & 31] | FGreen[(P >> 5) & GreenMask] | FBlue[P & 31];
    }
}

void TScreenCopy::Build(HWND Window, TPixelFormat Format, int32_t Width, int32_t Height) {
    Free();
    if ((Format != pf15bit && Format != pf16bit) || Window == nullptr || Width <= 0 || Height <= 0)
        return;
    HDC WindowDC = GetDC(Window);
    const int ScreenBits = WindowDC != nullptr ? GetDeviceCaps(WindowDC, BITSPIXEL) : 0;
    if (WindowDC != nullptr)
        ReleaseDC(Window, WindowDC);
    // Tested before the section is made, so FBits stays null when the tables cannot be used.
    if (ScreenBits != 32 || !ReadConversion(Format))
        return;
    BuildSection(FSection, pf32bit, Width, Height);
    FBits = reinterpret_cast<uint32_t*>(FSection.Bits());
}

void TScreenCopy::Free() {
    FSection.Free();
    FBits = nullptr;
}

bool TScreenCopy::Present(HDC Target, const uint16_t* Frame, int32_t Width, int32_t Height) {
    if (FBits == nullptr || Frame == nullptr || Width != FSection.Width() ||
        Height != FSection.Height())
        return false;
    // Text drawn into the frame through the system must be there first.
    GdiFlush();
    WidenRows(Frame, 0, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height));
    BitBlt(Target, 0, 0, Width, Height, FSection.DC(), 0, 0, SRCCOPY);
    return true;
}

bool TScreenCopy::PresentRects(HDC Target, const uint16_t* Frame, int32_t Width, int32_t Height,
                               const std::vector<TRect>& Rects) {
    if (FBits == nullptr || Frame == nullptr || Width != FSection.Width() ||
        Height != FSection.Height())
        return false;
    GdiFlush();
    for (const TRect& R : Rects) {
        // Right and Bottom are exclusive. With a Width of 10, a rect of Left 2, Top 1, Right 5,
        // Bottom 3 widens three pixels from index 12 and three from index 22.
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
            WidenRows(Frame, static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + R.Left,
                      static_cast<std::size_t>(R.Right - R.Left));
        BitBlt(Target, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, FSection.DC(), R.Left,
               R.Top, SRCCOPY);
    }
    return true;
}

} // namespace nivora
