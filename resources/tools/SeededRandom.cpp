/*
 * Each draw adds a fixed odd constant to the state and returns a scrambled copy, leaving the state
 * itself unscrambled.
 */
#include "SeededRandom.h"

namespace nivora::pictures {

uint64_t TSeededRandom::Next() {
    uint64_t Z = (FState += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
}

double TSeededRandom::Uniform() {
    // The factor is 2^-53, so the largest result is 1 - 2^-53 and 1 itself is never returned.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace nivora::pictures
