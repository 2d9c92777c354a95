#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "search/Engine.h"
#include "search/Search.h"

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
        {0, 50, 0, 0, 100, 1},  // t - elapsed = -100: no row, divisor 30, and no clock left
        // Row boundaries: lower bounds inclusive, upper bounds exclusive.
        {900000, 0, 0, 0, 0, 900000 * 97 / 100 / 30},  // beyond the table: 30 whatever the phase
        {900000, 0, 32, 0, 0, 900000 * 97 / 100 / 30},
        {899999, 0, 0, 0, 0, 899999 * 97 / 100 / 41},
        {180000, 0, 0, 0, 0, 180000 * 97 / 100 / 41},
        {179999, 0, 0, 0, 0, 179999 * 97 / 100 / 39},
        {1000, 0, 0, 0, 0, 1000 * 97 / 100 / 33},
        {999, 0, 0, 0, 0, 999 * 97 / 100 / 31},
        {0, 0, 0, 0, 0, 1},  // a budget is 1 ms at least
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
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(t, t, 0), 0), t - t / 20);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(t, t, 0, 1), 0), t - t / 20);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(t, 0, 0), 0), t * 97 / 100 / 30);
}

// However little is left, the budget leaves max(t / 20, 30 ms) of it on the
// clock (1 ms at the least): the formula alone spends more than the clock holds
// once it falls below the increment.
TEST(TimeControl, BudgetStaysInsideTheClock) {
    for (const std::int64_t t : {4, 20, 30, 31, 100, 200, 599, 600, 1000, 10000}) {
        for (const std::int64_t inc : {0, 100}) {
            for (const int movestogo : {0, 1, 2, 30}) {
                for (const std::int64_t elapsed : {0, 3}) {
                    SCOPED_TRACE("t " + std::to_string(t) + " inc " + std::to_string(inc) + " movestogo " +
                                 std::to_string(movestogo) + " elapsed " + std::to_string(elapsed));
                    const std::int64_t left = t - elapsed;
                    const std::int64_t cap =
                        std::max<std::int64_t>(left - std::max<std::int64_t>(left / 20, 30), 1);
                    const std::int64_t budget =
                        Engine::allotTimeFor(clockLimits(t, inc, 0, movestogo), elapsed);
                    EXPECT_GE(budget, 1);
                    EXPECT_LE(budget, cap);
                }
            }
        }
    }
    // Exact values where the cap decides.
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(4, 100, 0), 0), 1);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(200, 100, 0), 0), 106);  // the formula, under the cap
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(100, 100, 0), 0), 70);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(1000, 1000, 0), 0), 950);
    EXPECT_EQ(Engine::allotTimeFor(clockLimits(10000, 0, 0, 1), 0), 6000);  // the formula, under the cap
}

TEST(TimeControl, PonderHitCountsThePonderTimeAsUsed) {
    const SearchLimits limits = clockLimits(60000, 0, 0);  // budget 1492
    EXPECT_EQ(Engine::ponderHitBudget(limits, 200), 1292);
    EXPECT_EQ(Engine::ponderHitBudget(limits, 3), 1482);  // at least 10 ms count
    EXPECT_EQ(Engine::ponderHitBudget(limits, 10), 1482);
    // Pondered past the budget: 1 ms, so the search answers at its first clock test.
    EXPECT_EQ(Engine::ponderHitBudget(limits, 5000), 1);
    // The cap holds after the hit as before it.
    EXPECT_EQ(Engine::ponderHitBudget(clockLimits(1000, 1000, 0), 50), 900);
}

TEST(TimeControl, ExtensionStaysInsideTheClock) {
    const int changes[] = {0, 0, 0, 0, 0, 0, 3, 4};  // p = min(15 + 60, 90) = 75
    // 60 s: limit 1492 after 1000 ms: 492 left plus 75 % of a fresh budget from 59 s.
    const std::int64_t fresh = Engine::allotTimeFor(clockLimits(60000, 0, 0), 1000);
    EXPECT_EQ(Engine::extendedLimit(clockLimits(60000, 0, 0), 1492, 1000, 7, changes),
              492 + fresh * 75 / 100);
    // 1 s with a large increment: the extension may not pass 950 ms from the start.
    EXPECT_EQ(Engine::extendedLimit(clockLimits(1000, 1000, 0), 950, 100, 7, changes), 950);
    // Move time is not a clock: no cap.
    SearchLimits fixed = clockLimits(1000, 0, 0);
    fixed.mode = MODE_MOVETIME;
    fixed.movetime = 1000;
    EXPECT_EQ(Engine::extendedLimit(fixed, 1000, 200, 7, changes), 800 + 750);
}

// The hard limit is the clock itself less the same reserve as the budget, but
// half the clock at least, so that even 20 ms get a searched move.
TEST(TimeControl, HardLimitIsTheClockLessItsReserveButHalfOfItAtLeast) {
    struct Case {
        std::int64_t t, hard;
    } cases[] = {{0, 1},    {1, 1},     {20, 10},   {59, 29},   {60, 30},    {61, 31},
                 {100, 70}, {150, 120}, {330, 300}, {600, 570}, {1000, 950}, {60000, 57000}};
    for (const Case& c : cases) {
        for (const int side : {WHITE, BLACK}) {
            for (const int movestogo : {0, 1, 30}) {
                SCOPED_TRACE("t " + std::to_string(c.t) + " movestogo " + std::to_string(movestogo));
                const SearchLimits limits = clockLimits(c.t, 100, 0, movestogo, side);
                EXPECT_EQ(Engine::hardLimitFor(limits), c.hard);
                EXPECT_LE(Engine::allotTimeFor(limits, 0), c.hard);
            }
        }
    }
    SearchLimits fixed = clockLimits(10, 0, 0);
    fixed.mode = MODE_MOVETIME;
    for (const std::int64_t n : {5, 500}) {
        fixed.movetime = n;
        EXPECT_EQ(Engine::hardLimitFor(fixed), n);
    }
    fixed.movetime = 0;
    EXPECT_EQ(Engine::hardLimitFor(fixed), 1);
}

// The 10 ms reserve of the soft deadline takes at most half the budget; a
// search that never had a hard limit gets none.
TEST(TimeControl, DeadlinesFromTheTwoLimits) {
    struct Case {
        std::int64_t budget, hard, softUs, hardUs;
    } cases[] = {
        {1, 10, 500, 10000},
        {10, 70, 5000, 70000},
        {20, 120, 10000, 120000},
        {21, 120, 11000, 120000},
        {1492, 57000, 1482000, 57000000},
        {0, 0, 0, std::numeric_limits<std::int64_t>::max()},
    };
    Search& s = globalSearch;
    for (const Case& c : cases) {
        s.timeLimitMs = c.budget;
        s.hardLimitMs = c.hard;
        s.setDeadlines(0);
        EXPECT_EQ(s.deadline, c.softUs) << c.budget;
        EXPECT_EQ(s.hardDeadline, c.hardUs) << c.budget;
        s.setDeadlines(1000);
        EXPECT_EQ(s.deadline, 1000 + c.softUs) << c.budget;
    }
}
