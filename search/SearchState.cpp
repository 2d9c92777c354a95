// The one search record, and the parts of it that are not the search proper:
// the clock.
#include <chrono>

#include "search/Engine.h"
#include "search/Search.h"

Search globalSearch;

Search::Search()
    : maxDepth(80),
      lastScore(0),
      printInfo(true),
      timeLimitMs(0),
      hardLimitMs(0),
      startMs(0),
      elapsedMs(0),
      fixedDepth(false),
      infinite(false),
      nodes(0),
      deadline(0),
      hardDeadline(0),
      bestMoveChanges(),
      rootNodes(),
      history(),
      engine(nullptr),
      noMove(emptyMove),
      rootMoveInfo{false, emptyMove, false},
      seldepth(0),
      aspirationDelta(0),
      nodeCheckMask(4095),
      bestMove(emptyMove),
      ponderMove(emptyMove) {
    for (auto& ply : killers) ply[0] = ply[1] = emptyMove;
}

// The interface's clock runs on the wall, not on our share of a processor:
// on a busy machine processor time falls behind and the clock runs out.
std::int64_t Search::clockUs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

std::int64_t Search::nowMs() { return clockUs() / 1000; }
