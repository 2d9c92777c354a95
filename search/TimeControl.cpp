// Time allotment: the budget of a timed search, its extension while the best
// move keeps changing, and the switch from pondering to a timed search.
#include <algorithm>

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

}  // namespace

// A budget never spends the whole clock: a twentieth of it, and at least
// 30 ms for the answer to reach the interface, stays on it. The formula alone
// asks for more than the clock holds once it falls below the increment.
std::int64_t Engine::keepOnClock(std::int64_t budget, std::int64_t clock) {
    const std::int64_t most = clock - std::max<std::int64_t>(clock / 20, 30);
    return std::max<std::int64_t>(std::min(budget, most), 1);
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

// Called with searchMutex held, for the search handed over last once the
// search thread has set its limits.
void Engine::applyPonderHit() {
    const std::int64_t budget = ponderHitBudget(active, Search::nowMs() - globalSearch.startMs);
    // The new limits first, the flags last: the search reads the flags to
    // decide whether the limits apply.
    globalSearch.timeLimitMs = budget;
    globalSearch.deadline = Search::clockUs() + static_cast<std::int64_t>((budget - 10) * 1000.0);
    globalSearch.fixedDepth = false;
    globalSearch.infinite = false;
}
