#pragma once

#include <cstdint>

namespace nivora::pictures {

// Splitmix64: a small generator whose sequence is fixed by its seed.
class TSeededRandom {
public:
    explicit TSeededRandom(uint64_t Seed) : FState(Seed) {}
    uint64_t Next();
    // In [0, 1), from the top 53 bits.
    double Uniform();
    double Uniform(double Lo, double Hi) { return Lo + (Hi - Lo) * Uniform(); }

private:
    uint64_t FState;
};

} // namespace nivora::pictures
