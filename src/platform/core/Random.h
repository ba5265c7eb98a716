#pragma once

#include <cstdint>

namespace nivora {

// The generator's one step: the seed that follows Seed (mod 2^32).
constexpr uint32_t NextRandSeed(uint32_t Seed) {
    return Seed * 134775813u + 1u;
}

// The process-wide pseudo-random source: each draw steps the seed by NextRandSeed and is the
// high 32 bits of seed * N. It starts at 0 and nothing reseeds it, so every run draws the
// same sequence. Main thread only.
uint32_t Random(uint32_t N);
uint32_t RandSeed();
void SetRandSeed(uint32_t Seed);

} // namespace nivora
