/*
 * Checks that two signed scores share one integer, the middlegame value in the upper 16 bits and
 * the endgame value in the lower, and that they can be added, unpacked and blended by phase.
 */
#include "common/Score.h"

#include <gtest/gtest.h>

static_assert(mgValue(makeScore(-7, -3)) == -7 && egValue(makeScore(-7, -3)) == -3);

TEST(PackedScore, RoundTripsBothHalvesWithEitherSign) {
    const int values[] = {-32768, -20000, -257, -256, -1, 0, 1, 255, 256, 15000, 32767};
    for (int mg : {-16384, -300, -1, 0, 1, 300, 16383})
        for (int eg : values) {
            PackedScore s = makeScore(mg, eg);
            EXPECT_EQ(mgValue(s), mg) << mg << "/" << eg;
            EXPECT_EQ(egValue(s), eg) << mg << "/" << eg;
        }
}

TEST(PackedScore, SumsStayPacked) {
    // Middlegame: 10 - 30 - 4 = -24. Endgame: -20 + 5 + 4 = -11.
    PackedScore sum = makeScore(10, -20) + makeScore(-30, 5) - makeScore(4, -4);
    EXPECT_EQ(mgValue(sum), -24);
    EXPECT_EQ(egValue(sum), -11);
}

TEST(PackedScore, RawValuesUnpackWithTheBorrowCorrection) {
    // A negative lower half borrows one from the upper half, and unpacking must give it back:
    // 65535 is 65536 - 1, so it reads as 1 and -1.
    struct Case {
        int raw, mg, eg;
    } cases[] = {
        {-1, 0, -1}, {65535, 1, -1}, {65536, 1, 0}, {-65536, -1, 0}, {32768, 1, -32768}, {-65537, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mgValue(c.raw), c.mg) << c.raw;
        EXPECT_EQ(egValue(c.raw), c.eg) << c.raw;
    }
}

TEST(PackedScore, BlendTruncatesEachQuotientTowardZero) {
    // The endgame value comes first here, the reverse of makeScore. At phase 24, 100 * 24 / 32 =
    // 75 and -100 * 8 / 32 = -25 give 50.
    struct Case {
        int eg, mg, phase, expected;
    } cases[] = {
        {-49, 51, 0, 51},    {-49, 51, 32, -49},
        {-49, 51, 16, 1},    {1, 1, 16, 0},  // a joint division would give 1
        {-1, -1, 16, 0},                     // flooring would give -2
        {-33, -33, 8, -32},                  // -24.75 -> -24, -8.25 -> -8
        {100, -100, 24, 50}, {7, 7, 31, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interpolateSplit(c.eg, c.mg, c.phase), c.expected) << c.eg << " " << c.mg << " " << c.phase;
}
