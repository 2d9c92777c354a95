// Time allotment: the budget of a timed search, its extension while the best
// move keeps changing, and the switch from pondering to a timed search.
#include <algorithm>
#include <limits>

#include "search/Engine.h"
#include "search/Search.h"

namespace {

struct DivisorRow {
    int base;
    std::int64_t upper;  // exclusive
    std::int64_t lower;  // inclusive
};

// Rows are searched from the top. The third row reaches up to the second so
// that clocks of 30 to 60 seconds are not left without a phase-scaled divisor.
constexpr DivisorRow timeDivisorTable[] = {
    {25, 900000, 180000}, {23, 180000, 60000}, {21, 60000, 10000},
    {19, 10000, 5000},    {17, 5000, 1000},    {15, 1000, 0},
};

// Clocks outside every row (negative after the elapsed time is taken off, or
// 15 minutes and more) share one divisor, without the phase term.
constexpr std::int64_t fallbackDivisor = 30;

// What a move may spend of the clock: all but a twentieth of it, and at least
// 30 ms for the answer to reach the interface before the clock falls.
std::int64_t spendable(std::int64_t clock) { return clock - std::max<std::int64_t>(clock / 20, 30); }

}  // namespace

// The formula alone asks for more than the clock holds once it falls below
// the increment.
std::int64_t Engine::keepOnClock(std::int64_t budget, std::int64_t clock) {
    return std::max<std::int64_t>(std::min(budget, spendable(clock)), 1);
}

// Where the reserve would leave less than half the clock (below 60 ms), half
// of it is still given: a searched move within the clock beats an unsearched
// one.
std::int64_t Engine::hardLimitFor(const SearchLimits& limits) {
    if (limits.mode == MODE_MOVETIME) return std::max<std::int64_t>(limits.movetime, 1);
    const std::int64_t clock = clockOf(limits);
    return std::max({spendable(clock), clock / 2, std::int64_t(1)});
}

std::int64_t Engine::allotTimeFor(const SearchLimits& limits, std::int64_t elapsed) {
    if (limits.mode == MODE_MOVETIME) return limits.movetime;
    const std::int64_t t = clockOf(limits) - elapsed;
    const std::int64_t inc = limits.sideToMove == WHITE ? limits.winc : limits.binc;
    if (limits.movestogo > 0) {
        const std::int64_t share = limits.movestogo == 1 ? 60 : 99;
        return keepOnClock(t * share / 100 / std::min(limits.movestogo, 25) + inc, t);
    }
    std::int64_t divisor = fallbackDivisor;
    for (const DivisorRow& row : timeDivisorTable) {
        if (row.lower <= t && t < row.upper) {
            divisor = row.base + (32 - limits.phase) / 2;
            break;
        }
    }
    return keepOnClock(t * 97 / 100 / divisor + inc, t);
}

std::int64_t Engine::clockOf(const SearchLimits& limits) {
    return limits.sideToMove == WHITE ? limits.wtime : limits.btime;
}

std::int64_t Engine::allotTime(std::int64_t elapsed) const { return allotTimeFor(active, elapsed); }

std::int64_t Engine::ponderHitBudget(const SearchLimits& limits, std::int64_t elapsed) {
    return std::max<std::int64_t>(allotTimeFor(limits, 0) - std::max<std::int64_t>(elapsed, 10), 1);
}

std::int64_t Engine::extendedLimit(const SearchLimits& limits, std::int64_t limit, std::int64_t elapsed,
                                   int d, const int* changes) {
    const std::int64_t p = std::min(5 * changes[d - 1] + 15 * changes[d], 90);
    const std::int64_t extended =
        std::max<std::int64_t>(limit - elapsed, 10) + allotTimeFor(limits, elapsed) * p / 100;
    // The limit counts from the start of the search, so it answers to the
    // clock as it stood then.
    return limits.mode == MODE_MOVETIME ? extended : keepOnClock(extended, clockOf(limits));
}

void Engine::extendTime(int d, const int* changes) {
    const std::int64_t elapsed = Search::nowMs() - globalSearch.startMs;
    globalSearch.timeLimitMs = extendedLimit(active, globalSearch.timeLimitMs, elapsed, d, changes);
}

// The 10 ms reserve keeps the soft deadline inside the budget, but never
// takes more than half of it. Without a hard limit (a search that kept the
// first, unset limits) only the soft deadline applies.
void Search::setDeadlines(std::int64_t fromUs) {
    const std::int64_t budget = timeLimitMs.load(std::memory_order_relaxed);
    const std::int64_t hard = hardLimitMs.load(std::memory_order_relaxed);
    deadline = fromUs + std::max((budget - 10) * 1000, budget * 500);
    hardDeadline = hard > 0 ? fromUs + hard * 1000 : std::numeric_limits<std::int64_t>::max();
}

// Called with searchMutex held, for the search handed over last once the
// search thread has set its limits. The budget counts the pondered time as
// used; the hard limit counts from now, as the clock only starts running now.
void Engine::applyPonderHit() {
    Search& s = globalSearch;
    const std::int64_t now = Search::clockUs();
    // The new limits first, the flags last: the search reads the flags to
    // decide whether the limits apply.
    s.timeLimitMs = ponderHitBudget(active, now / 1000 - s.startMs);
    s.hardLimitMs = hardLimitFor(active);
    s.setDeadlines(now);
    s.fixedDepth = false;
    s.infinite = false;
}
