#pragma once

#include <cstdint>

namespace nivora {

// The process-wide pseudo-random source: seed := seed * 134775813 + 1 (mod 2^32), and the
// draw is the high 32 bits of seed * N. It starts at 0 and nothing reseeds it, so every run
// draws the same sequence. Main thread only.
uint32_t Random(uint32_t N);
uint32_t RandSeed();
void SetRandSeed(uint32_t Seed);

} // namespace nivora
