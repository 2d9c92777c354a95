// The search record. Its one instance, globalSearch, lives for the whole run
// and holds every table the search keeps between nodes and between searches.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/Board.h"
#include "board/Move.h"
#include "eval/Evaluation.h"
#include "search/Engine.h"
#include "search/MoveInfo.h"
#include "search/TranspositionTable.h"

struct Search {
    static constexpr int maxPly = 101;        // plies 0..100 of killers and variations
    static constexpr int maxIterations = 80;  // deepest iteration the reduction tables cover

    // Scores: a mate n plies from the root is worth infinity - n, being mated
    // n - infinity.
    static constexpr int infinity = 15000;
    // Beyond this a bound is too close to a mate score for the pruning rules.
    static constexpr int pruneBound = 14900;

    // Fields the main thread also touches while a search runs ("stop",
    // "ponderhit", the benchmark) are atomic; the rest belong to the search
    // thread during a search and to the main thread only while it is idle.
    int maxDepth;
    int lastScore;
    std::atomic<bool> printInfo;
    std::atomic<std::int64_t> timeLimitMs;  // the budget: the soft limit
    // The clock itself, in ms from the start of the search (0: none, as
    // before the first timed search).
    std::atomic<std::int64_t> hardLimitMs;
    std::atomic<std::int64_t> startMs;
    std::int64_t elapsedMs;
    std::atomic<bool> fixedDepth;
    std::atomic<bool> infinite;
    std::int64_t nodes;
    // clockUs() at which a timed search must stop: the soft deadline ends any
    // iteration after the first, the hard one anything.
    std::atomic<std::int64_t> deadline;
    std::atomic<std::int64_t> hardDeadline;
    MoveList rootMoves;
    Move killers[maxPly][2];
    int bestMoveChanges[maxPly];
    std::int64_t rootNodes[MoveList::capacity];
    int history[13][65];
    Evaluation eval;
    Engine* engine;
    Move noMove;  // the pickers' end marker: never written
    MoveInfo rootMoveInfo;
    int seldepth;
    int aspirationDelta;
    std::uint64_t nodeCheckMask;

    // The result of the last search, read by the engine once Search::start
    // has returned: the move to play (empty when the root has no legal move)
    // and the expected reply (empty when there is none).
    Move bestMove;
    Move ponderMove;

    Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Runs one whole search on the search thread's own copy of the position.
    //
    // Contract with the engine (search/Engine.cpp):
    // - Before the call the engine has set the limits: maxDepth (at most 80),
    //   fixedDepth, infinite, timeLimitMs, hardLimitMs, and startMs to the
    //   current time. Search::start sets startMs and the deadlines again, then
    //   searches.
    // - It ends early once shouldStop() holds: "stop" sets the engine's
    //   stopRequested; "ponderhit" clears fixedDepth and infinite and rewrites
    //   the limits and deadlines while the search runs.
    // - It prints its "info" lines (only while printInfo is set) but never the
    //   "bestmove" line: it leaves the result in bestMove and ponderMove, plus
    //   lastScore, elapsedMs and nodes, and returns. The engine then waits, for
    //   an infinite or ponder search, until "stop" or "ponderhit" arrives, and
    //   prints "bestmove" (adding the ponder move only when it is a legal reply),
    //   so every "go" gets exactly one answer whichever way the search ends.
    // - The board is the same when it returns as when it was given.
    void start(Board* board);

    // Both deadlines from timeLimitMs and hardLimitMs, counted from a clockUs().
    void setDeadlines(std::int64_t fromUs);

    // Monotonic wall-clock time.
    static std::int64_t clockUs();
    static std::int64_t nowMs();
    // Nodes a second over an elapsed time in ms, taken as 1 ms at least.
    static std::int64_t nodesPerSecond(std::int64_t nodes, std::int64_t elapsedMs) {
        return nodes * 1000 / (elapsedMs > 0 ? elapsedMs : 1);
    }
    // True when the search must end now: the stop request, or, in a timed
    // search, a deadline (the clock is read when nodes & nodeCheckMask is 0).
    // The first iteration, the root ordering included, answers only to the
    // hard one: however short the budget, a running clock gets a searched move.
    bool shouldStop() {
        const std::atomic<bool>& stop = engine->stopRequested;
        if (fixedDepth.load(std::memory_order_relaxed) || infinite.load(std::memory_order_relaxed))
            return stop.load(std::memory_order_relaxed);
        if ((static_cast<std::uint64_t>(nodes) & nodeCheckMask) != 0)
            return stop.load(std::memory_order_relaxed);
        const std::int64_t now = clockUs();
        if (now >= hardDeadline.load(std::memory_order_relaxed)) return true;
        if (pastFirstIteration && now >= deadline.load(std::memory_order_relaxed)) return true;
        return stop.load(std::memory_order_relaxed);
    }
    // The engine's table, as the search nodes probe and store it in place.
    TranspositionTable& table() { return *engine->tt; }

    // Extends the variation behind its first move from the transposition
    // table, on the board in place (unchanged afterwards). Moves beyond the
    // ones it fills are emptied.
    void extractPv(Board* board, Pv& pv);
    // The three "info" lines of one report; nothing when printInfo is off or
    // the variation is empty.
    void sendInfo(const Pv& pv, int score, int elapsed, int hashFull, int depth, int seldepth, int alpha,
                  int beta);

    // The search proper (search/Search.cpp, search/Quiescence.cpp). Each node
    // returns a score for its own side to move; once the search has stopped,
    // every node returns 0 at once.
    int think(Board* board);
    int rootSearch(Board* board, const MoveInfo* rootInfo, int& alpha, int& beta, int depth, int ply, Pv& pv);
    int pvSearch(Board* board, const MoveInfo* prev, int alpha, int beta, int depth, int ply);
    int zeroWindowSearch(Board* board, const MoveInfo* prev, int beta, int depth, int ply);
    int quiescence(Board* board, const MoveInfo* prev, int alpha, int beta, int qdepth, int ply, bool pv);
    // The singular-extension test of a node's table move (the caller checks
    // the stop afterwards).
    bool hashMoveIsSingular(Board* board, const TTEntry& entry, const Move& hashMove, int depth, int ply);

    // Move ordering (search/MoveOrdering.cpp). The scorers give every move of
    // the list not yet handed out its ordering score and kind; the board is
    // the one the list was generated for.
    void scoreSimple(const Board& board, MoveList& list);
    void scoreWithSee(const Board& board, MoveList& list);
    // A quiet move that refuted a node becomes the first killer of its ply
    // (0..100). The move may be a killer slot itself.
    void updateKillers(const Board& board, const Move& move, int ply);
    // Adds depth * depth to the history counter of a quiet move (saturating);
    // call on the node's position, after the move has been taken back.
    void updateHistory(const Board& board, const Move& move, int depth);
    // Target square empty, not en passant, no promotion, both squares real.
    static bool isQuiet(const Board& board, const Move& move);

    // Staged move pickers (search/MovePicker.cpp): the next legal move of the
    // node, or &noMove once none is left. Call with a fresh list, the node's
    // inCheck set, and the same board, hash move and ply every time; the
    // killers of the ply must not change while the node picks (no search at
    // the same ply inside its move loop). The result is an entry of the
    // list, the hash move itself or a killer slot of the ply: read it before
    // the next call or updateKillers.
    const Move* nextMove(const Board& board, MoveList& list, const Move& hashMove, int ply);
    const Move* nextQuiescenceMove(const Board& board, MoveList& list, const Move& hashMove, int ply,
                                   int qdepth);
    // Appends the quiet moves of the side to move that may give check.
    void genQuietChecks(const Board& board, MoveList& list);

    // Leaf count of the legal move tree to the depth (search/Perft.cpp); ply
    // is 1 at the top, where "Node count: " and "Time: " are printed.
    std::int64_t perft(Board& board, int depth, int ply);

    // The stop test as the nodes apply it, from the first node on. It is
    // sticky, so that no node goes on with a value found after the stop.
    bool stopped = false;
    // Set from the second iteration on: the soft deadline applies from there.
    bool pastFirstIteration = false;
    bool stopNow() {
        if (stopped) return true;
        if (shouldStop()) stopped = true;
        return stopped;
    }
};

// Late-move reductions by remaining depth (0..80) and move number (0..63),
// built once at start-up by initReductions and only read afterwards.
extern int pvReduction[81][64];
extern int nonPvReduction[81][64];
void initReductions();

extern Search globalSearch;
