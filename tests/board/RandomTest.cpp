#include "board/Random.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// A standard-library engine holding the generator's current state: the
// standard engine is the same MT19937, so it predicts every later output.
std::mt19937 copyOfCurrentState() {
    std::stringstream text;
    for (std::uint32_t word : mtState) text << word << ' ';
    std::mt19937 engine;
    text >> engine;
    return engine;
}

}  // namespace

// Published reference output of the generator seeded by array with
// {0x123, 0x234, 0x345, 0x456}.
TEST(Random, SeededOutputsMatchTheReference) {
    seedRandom();
    const std::uint32_t expected[] = {1067595299, 955945823,  477289528, 4107218783, 4228976476,
                                      3344332714, 3355579695, 227628506, 810200273,  2591290167,
                                      2560260675, 3242736208, 646746669, 1479517882, 4245472273};
    for (std::uint32_t e : expected) EXPECT_EQ(genrandInt32(), e);
}

// Runs well past several regenerations of the state.
TEST(Random, SeededStreamAgreesWithTheStandardEngine) {
    seedRandom();
    ASSERT_EQ(mtIndex, 624);
    std::mt19937 reference = copyOfCurrentState();
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(genrandInt32(), reference()) << "output " << i;
}

TEST(Random, UnseededGeneratorUsesTheDefaultSeed) {
    mtIndex = 625;
    EXPECT_EQ(genrandInt32(), 3499211612u);
    EXPECT_EQ(genrandInt32(), 581869302u);
    EXPECT_EQ(genrandInt32(), 3890346734u);
    // The standard fixes the 10000th output of a default-seeded engine.
    mtIndex = 625;
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) last = genrandInt32();
    EXPECT_EQ(last, 4123659995u);
}

TEST(Random, Rand64PutsTheFirstOutputHigh) {
    seedRandom();
    EXPECT_EQ(rand64(), (std::uint64_t{1067595299} << 32) | 955945823u);
    EXPECT_EQ(rand64(), (std::uint64_t{477289528} << 32) | 4107218783u);
}
