#pragma once

#include <cstdint>
#include <initializer_list>

namespace nivora {

// Pixel format of an off-screen bitmap. bd8: palette index byte; bd15: x1r5g5b5 word;
// bd16: r5g6b5 word.
enum TBitDepth : uint8_t { bd8, bd15, bd16 };

// A set of bit depths, stored as bits (bit 0 bd8, bit 1 bd15, bit 2 bd16).
class TBitDepths {
public:
    constexpr TBitDepths() = default;
    constexpr TBitDepths(std::initializer_list<TBitDepth> Depths) {
        for (TBitDepth D : Depths)
            FBits |= Bit(D);
    }
    static constexpr TBitDepths FromBits(uint8_t Bits) {
        TBitDepths S;
        S.FBits = Bits & 0x07;
        return S;
    }

    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool Contains(TBitDepth D) const { return (FBits & Bit(D)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr void Include(TBitDepth D) { FBits |= Bit(D); }
    constexpr void Exclude(TBitDepth D) { FBits &= static_cast<uint8_t>(~Bit(D)); }

    friend constexpr bool operator==(TBitDepths, TBitDepths) = default;

private:
    static constexpr uint8_t Bit(TBitDepth D) { return static_cast<uint8_t>(1u << D); }
    uint8_t FBits = 0;
};

} // namespace nivora
