#include "text/FastBMP.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImageSize.h"

#include <algorithm>

namespace nivora {

namespace {

struct TBGR {
    uint8_t Blue, Green, Red;
};

TBGR BGR(TColor Color) {
    return TBGR{static_cast<uint8_t>(Color >> 16), static_cast<uint8_t>(Color >> 8),
                static_cast<uint8_t>(Color)};
}

} // namespace

TFastBMP::TFastBMP(int32_t AWidth, int32_t AHeight)
    : FWidth(std::max(0, AWidth)), FHeight(std::max(0, AHeight)) {
    const int64_t Row = PixelRowBytes(FWidth, 24);
    const std::optional<int32_t> Size = PixelMemoryBytes(Row, FHeight);
    if (!Size)
        throw EIntOverflow();
    FRowSize = static_cast<int32_t>(Row);
    FBits = std::make_unique<uint8_t[]>(static_cast<std::size_t>(*Size));
    FRows.resize(static_cast<std::size_t>(FHeight));
    for (int32_t Row = 0; Row < FHeight; ++Row)
        FRows[static_cast<std::size_t>(Row)] = FBits.get() + std::ptrdiff_t{Row} * FRowSize;
}

void TFastBMP::FillRect(int32_t X, int32_t Y, TColor Color, int32_t AHeight, int32_t AWidth) {
    const int64_t Left = std::max<int64_t>(X, 0);
    const int64_t Top = std::max<int64_t>(Y, 0);
    const int64_t Right = std::min<int64_t>(int64_t{X} + AWidth, FWidth);
    const int64_t Bottom = std::min<int64_t>(int64_t{Y} + AHeight, FHeight);
    const TBGR C = BGR(Color);
    for (int64_t Row = Top; Row < Bottom; ++Row) {
        uint8_t* P = FRows[static_cast<std::size_t>(Row)] + Left * 3;
        for (int64_t Col = Left; Col < Right; ++Col, P += 3) {
            P[0] = C.Blue;
            P[1] = C.Green;
            P[2] = C.Red;
        }
    }
}

void TFastBMP::ShrinkTo(TFastBMP& Dest, int32_t W, int32_t H, int32_t F) const {
    if (F <= 0)
        return;
    W = std::min({W, Dest.FWidth, FWidth / F});
    H = std::min({H, Dest.FHeight, FHeight / F});
    const uint64_t Area = uint64_t(F) * uint64_t(F);
    for (int32_t Y = 0; Y < H; ++Y) {
        uint8_t* Out = Dest.Rows(Y);
        for (int32_t X = 0; X < W; ++X) {
            uint64_t Sum[3] = {0, 0, 0};
            for (int32_t SY = Y * F; SY < Y * F + F; ++SY) {
                const uint8_t* In = Rows(SY) + std::ptrdiff_t{X} * F * 3;
                for (int32_t SX = 0; SX < F; ++SX, In += 3) {
                    Sum[0] += In[0];
                    Sum[1] += In[1];
                    Sum[2] += In[2];
                }
            }
            for (int I = 0; I < 3; ++I)
                *Out++ = static_cast<uint8_t>(Sum[I] / Area);
        }
    }
}

void TFastBMP::BlendText(const TFastBMP& Text, int32_t W, int32_t H, TColor FontColor) {
    W = std::min({W, FWidth, Text.FWidth});
    H = std::min({H, FHeight, Text.FHeight});
    const TBGR C = BGR(FontColor);
    const uint32_t Font[3] = {C.Blue, C.Green, C.Red};
    for (int32_t Y = 0; Y < H; ++Y) {
        uint8_t* P = Rows(Y);
        const uint8_t* G = Text.Rows(Y);
        for (int32_t X = 0; X < W; ++X, P += 3, G += 3) {
            const uint32_t Grey = G[0];
            if (Grey == 255)
                continue;
            for (int I = 0; I < 3; ++I)
                P[I] = Grey == 0
                           ? static_cast<uint8_t>(Font[I])
                           : static_cast<uint8_t>((P[I] * Grey + Font[I] * (255 - Grey)) >> 8);
        }
    }
}

TPixelTarget TFastBMP::Area(int32_t W, int32_t H) const {
    return TPixelTarget{FBits.get(), FRowSize, std::clamp(W, 0, FWidth), std::clamp(H, 0, FHeight),
                        pf24bit};
}

} // namespace nivora
