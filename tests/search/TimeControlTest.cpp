#include <gtest/gtest.h>

#include <cstdint>

#include "search/Engine.h"

namespace {

SearchLimits clockLimits(std::int64_t t, std::int64_t inc, int phase, int movestogo = 0, int side = WHITE) {
    SearchLimits limits;
    limits.mode = MODE_CLOCK;
    limits.sideToMove = side;
    if (side == WHITE) {
        limits.wtime = t;
        limits.winc = inc;
        limits.btime = 1;  // the other side's clock must not count
    } else {
        limits.btime = t;
        limits.binc = inc;
        limits.wtime = 1;
    }
    limits.phase = phase;
    limits.movestogo = movestogo;
    return limits;
}

}  // namespace

TEST(TimeControl, BudgetFollowsTheDivisorTable) {
    struct Case {
        std::int64_t t, inc;
        int phase, movestogo;
        std::int64_t elapsed, budget;
    } cases[] = {
        // The worked examples.
        {60000, 0, 0, 0, 0, 1492},
        {180000, 2000, 0, 0, 0, 6258},
        {180000, 2000, 32, 0, 0, 8984},
        {500, 0, 0, 0, 0, 15},
        {60000, 0, 0, 1, 0, 36000},
        {60000, 0, 0, 40, 0, 2376},
        {0, 50, 0, 0, 100, 47},  // t - elapsed = -100: no row, divisor 30
        // Row boundaries: lower bounds inclusive, upper bounds exclusive.
        {900000, 0, 0, 0, 0, 900000 * 97 / 100 / 30},  // beyond the table: 30 whatever the phase
        {900000, 0, 32, 0, 0, 900000 * 97 / 100 / 30},
        {899999, 0, 0, 0, 0, 899999 * 97 / 100 / 41},
        {180000, 0, 0, 0, 0, 180000 * 97 / 100 / 41},
        {179999, 0, 0, 0, 0, 179999 * 97 / 100 / 39},
        {1000, 0, 0, 0, 0, 1000 * 97 / 100 / 33},
        {999, 0, 0, 0, 0, 999 * 97 / 100 / 31},
        {0, 0, 0, 0, 0, 0},
        // 30 to 60 seconds take the third row with its phase term.
        {59999, 0, 0, 0, 0, 59999 * 97 / 100 / 37},
        {30000, 0, 16, 0, 0, 30000 * 97 / 100 / 29},
        {9999, 0, 0, 0, 0, 9999 * 97 / 100 / 35},
        // Moves to go: 60 % for the last move, 99 % shared otherwise, at most 25 ways.
        {10000, 100, 0, 1, 0, 6000 + 100},
        {10000, 100, 0, 2, 0, 10000 * 99 / 100 / 2 + 100},
        {10000, 100, 0, 25, 0, 10000 * 99 / 100 / 25 + 100},
        {10000, 100, 0, 26, 0, 10000 * 99 / 100 / 25 + 100},
        {10000, 0, 0, -3, 0, 10000 * 97 / 100 / 37},  // none given
        // The elapsed time comes off the clock first.
        {61000, 0, 0, 0, 1000, 1492},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t) + " phase " + std::to_string(c.phase) + " movestogo " +
                     std::to_string(c.movestogo));
        EXPECT_EQ(Engine::allotTimeFor(clockLimits(c.t, c.inc, c.phase, c.movestogo), c.elapsed), c.budget);
        EXPECT_EQ(Engine::allotTimeFor(clockLimits(c.t, c.inc, c.phase, c.movestogo, BLACK), c.elapsed),
                  c.budget);
    }
}

TEST(TimeControl, MoveTimeIsTheBudgetWhateverTheClocks) {
    SearchLimits limits = clockLimits(60000, 1000, 0);
    limits.mode = MODE_MOVETIME;
    limits.movetime = 500;
    EXPECT_EQ(Engine::allotTimeFor(limits, 0), 500);
    EXPECT_EQ(Engine::allotTimeFor(limits, 300), 500);
}

TEST(TimeControl, LargestClockDoesNotOverflow) {
    const std::int64_t t = Engine::maxClockMs;
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(t, t, 0), 0), t * 97 / 100 / 30 + t);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(t, t, 0, 1), 0), t * 60 / 100 + t);
}

TEST(TimeControl, PonderHitCountsThePonderTimeAsUsed) {
    const SearchLimits limits = clockLimits(60000, 0, 0);  // budget 1492
    EXPECT_EQ(Engine::ponderHitBudget(limits, 200), 1292);
    EXPECT_EQ(Engine::ponderHitBudget(limits, 3), 1482);  // at least 10 ms count
    EXPECT_EQ(Engine::ponderHitBudget(limits, 10), 1482);
}
