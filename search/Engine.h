// The engine object the front end drives: the game position, the mode and
// limits of the next search, the transposition table, and the one search
// thread with its hand-over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "board/Board.h"
#include "board/Move.h"
#include "search/TranspositionTable.h"

struct TTEntry;

enum SearchMode : int {
    MODE_CLOCK = 0,
    MODE_DEPTH = 1,
    MODE_MOVESTOGO = 2,
    MODE_MOVETIME = 3,
    MODE_SEARCHMOVES = 4,
    MODE_INFINITE = 5,
};

// The mode and limits of one search, copied from the engine when it is
// handed over, with what the time allotment reads of its position.
struct SearchLimits {
    int mode = MODE_CLOCK;
    std::int64_t wtime = 0, winc = 0, btime = 0, binc = 0;
    int depth = 5;
    int movestogo = 0;
    std::int64_t movetime = 0;
    bool ponder = false;
    int sideToMove = 0;
    int phase = 0;
};

class Engine {
  public:
    // Clocks, increments and move times are brought into 0..maxClockMs, and
    // depths to at most maxSearchDepth, when a search is handed over, before
    // any arithmetic.
    static constexpr std::int64_t maxClockMs = std::int64_t(1) << 40;
    static constexpr int maxSearchDepth = 80;

    static Engine* getInstance();

    Board board;  // the game position (main thread only)
    // Mode and limits of the next search, written while no search runs.
    int mode;
    std::atomic<bool> stopRequested;  // polled by the running search
    std::atomic<bool> quit;
    std::int64_t hashMb;
    int threads;  // stored only
    std::int64_t wtime, winc, btime, binc;
    int depth;
    int movestogo;
    std::int64_t movetime;
    bool ponder;
    TranspositionTable* tt;

    // Hands the mode, the limits and a copy of the board to the search thread
    // (stopping a running search first) and returns; the search owns its
    // copies from here, so the game board may change at once.
    void startSearch();
    // "stop": ends the search handed over last, also one the search thread has
    // not picked up yet. Idle: nothing.
    void stop();
    // Stops a running search (if any) and returns once its "bestmove" is out.
    void stopAndWait();
    // Returns once the search handed over last has ended (the benchmark).
    void waitForSearch();
    // "ponderhit": the search handed over last becomes a timed search.
    void ponderHit();
    // Stops and waits, ends and joins the search thread, deletes the table.
    void shutdown();

    // Each prints "info string " and a description, and keeps the game
    // position as it was, when the text is refused; true when it was taken
    // whole (so that moves meant for a refused FEN can be left unplayed).
    bool setFen(const std::string& fen);
    bool setMoves(const std::string& moves);   // the start position, then the moves
    bool playMoves(const std::string& moves);  // the moves on the current position
    void newGame();
    int testEval();
    Board getBoard() const { return board; }

    // (Re)builds tt for hashMb, brought into 1..4096 first, deleting the old
    // table. Call it with no search running (stopAndWait first).
    void createHashTable();
    void perft();
    void bench();

    // Time budget in ms of the running search, given the time it has used.
    // Outside "go movetime" it is 1 ms at least and leaves a reserve on the
    // side's clock (keepOnClock).
    std::int64_t allotTime(std::int64_t elapsed) const;
    static std::int64_t allotTimeFor(const SearchLimits& limits, std::int64_t elapsed);
    // The budget after "ponderhit": the ponder time counts as used, at least
    // 10 ms of it; the budget itself is 1 ms at least.
    static std::int64_t ponderHitBudget(const SearchLimits& limits, std::int64_t elapsed);
    // The budget brought to at most clock - max(clock / 20, 30) and at least 1 ms.
    static std::int64_t keepOnClock(std::int64_t budget, std::int64_t clock);
    // The hard limit in ms: "go movetime N" N, otherwise the side's clock
    // less max(clock / 20, 30), but half the clock at least, and 1 ms at least.
    static std::int64_t hardLimitFor(const SearchLimits& limits);
    // The remaining clock of the side to move.
    static std::int64_t clockOf(const SearchLimits& limits);
    // Recomputes the budget after iteration d while the best move keeps changing.
    void extendTime(int d, const int* changes);
    // The limit extendTime sets, given the limit and the elapsed time in ms.
    static std::int64_t extendedLimit(const SearchLimits& limits, std::int64_t limit, std::int64_t elapsed,
                                      int d, const int* changes);

    // Table access for the search thread. ttStore always returns true; when
    // the caller's move is none it receives the stored move of the position.
    bool ttStore(std::uint64_t key, int score, int eval, int depth, int ply, int flags, Move& move);
    bool ttProbe(std::uint64_t key, TTEntry& entry, int ply);
    int hashFull() const;

    // The limits of the search handed over last.
    const SearchLimits& activeLimits() const { return active; }

  private:
    Engine();
    void startSearchThread();
    void searchThreadMain();
    SearchLimits limitsFromFields() const;
    void applyLimits(const SearchLimits& limits);
    void sendBestMove(Board& position);
    void applyPonderHit();

    // Hand-over state, guarded by searchMutex. A search is handed over by
    // filling `pending` and counting it in `handedOver`; the thread counts it
    // in `finished` once its "bestmove" line is out.
    std::mutex searchMutex;
    std::condition_variable searchStartCond;  // a search is pending, a stop or ponderhit arrived, or quit
    std::condition_variable searchDoneCond;   // a search has finished
    std::uint64_t handedOver = 0;
    std::uint64_t finished = 0;
    bool hasPending = false;
    bool pendingPonderHit = false;
    Board pendingBoard;
    SearchLimits pending;
    SearchLimits active;  // written by the search thread under the mutex
    std::thread searchThread;
};
