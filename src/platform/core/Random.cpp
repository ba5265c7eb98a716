#include "platform/core/Random.h"

namespace nivora {

namespace {
uint32_t Seed = 0;
}

uint32_t Random(uint32_t N) {
    Seed = NextRandSeed(Seed);
    return static_cast<uint32_t>((uint64_t{Seed} * N) >> 32);
}

uint32_t RandSeed() {
    return Seed;
}
void SetRandSeed(uint32_t Value) {
    Seed = Value;
}

} // namespace nivora
