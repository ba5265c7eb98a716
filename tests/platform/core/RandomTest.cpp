/*
 * Checks the random generator against fixed sequences, so that a change in its arithmetic shows.
 * The seed is shared state: the fixture saves it, starts each test from 0 and puts it back.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivora;

namespace {

class RandomTest : public ::testing::Test {
protected:
    RandomTest() : Saved(RandSeed()) { SetRandSeed(0); }
    ~RandomTest() override { SetRandSeed(Saved); }
    uint32_t Saved;
};

TEST_F(RandomTest, DrawsTheSameSequenceFromSeedZero) {
    std::vector<uint32_t> Draws;
    for (int I = 0; I < 6; ++I)
        Draws.push_back(Random(100));
    EXPECT_EQ(Draws, (std::vector<uint32_t>{0, 3, 86, 20, 27, 67}));
    EXPECT_EQ(RandSeed(), 2884733762u);
}

TEST_F(RandomTest, EveryDrawAdvancesTheSeedWhateverTheRange) {
    std::vector<uint32_t> Draws;
    // Ranges 0 and 1 can only give 0 but still use up a step, on which the later draws depend.
    for (uint32_t N : {0u, 1u, 2u, 1366u, 768u, 4u, 256u})
        Draws.push_back(Random(N));
    EXPECT_EQ(Draws, (std::vector<uint32_t>{0, 0, 1, 276, 209, 2, 81}));
}

TEST_F(RandomTest, StaysBelowTheRange) {
    for (int I = 0; I < 10000; ++I)
        ASSERT_LT(Random(7), 7u);
    // The largest seed and range, where a product kept in 32 bits would overflow.
    SetRandSeed(0xFFFFFFFFu);
    EXPECT_LT(Random(0xFFFFFFFFu), 0xFFFFFFFFu);
}

} // namespace
