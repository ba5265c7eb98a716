#include "module/VisualFormat.h"

#include <bit>
#include <initializer_list>

namespace nivora {

namespace {

// Mask's width in bits, when its bits form one run.
int32_t RunWidth(uint32_t Mask) {
    if (Mask == 0)
        return 0;
    const uint32_t Shifted = Mask >> std::countr_zero(Mask);
    return (Shifted & (Shifted + 1)) == 0 ? std::popcount(Mask) : 0;
}

uint32_t Scale(uint32_t Value, uint32_t FromMax, uint32_t ToMax) {
    return (Value * ToMax + FromMax / 2) / FromMax;
}

uint32_t Place(uint32_t Value8, uint32_t Mask) {
    const int32_t Width = RunWidth(Mask);
    const uint32_t Max = Width >= 32 ? 0xFFFFFFFFu : (1u << Width) - 1;
    return static_cast<uint32_t>(uint64_t{Scale(Value8, 255, Max)} << std::countr_zero(Mask)) &
           Mask;
}

} // namespace

bool TVisualFormat::Supported() const {
    if (BitsPerPixel != 16 && BitsPerPixel != 24 && BitsPerPixel != 32)
        return false;
    const uint64_t Fits = BitsPerPixel == 32 ? 0xFFFFFFFFull : (1ull << BitsPerPixel) - 1;
    for (const uint32_t M : {RedMask, GreenMask, BlueMask})
        if (RunWidth(M) == 0 || RunWidth(M) > 16 || (M & ~Fits) != 0)
            return false;
    return (RedMask & GreenMask) == 0 && (RedMask & BlueMask) == 0 && (GreenMask & BlueMask) == 0;
}

uint32_t VisualPixel(uint16_t Rgb16, const TVisualFormat& Format) {
    const uint32_t R = Scale((Rgb16 >> 11) & 31u, 31, 255);
    const uint32_t G = Scale((Rgb16 >> 5) & 63u, 63, 255);
    const uint32_t B = Scale(Rgb16 & 31u, 31, 255);
    return Place(R, Format.RedMask) | Place(G, Format.GreenMask) | Place(B, Format.BlueMask);
}

} // namespace nivora
