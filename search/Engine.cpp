/*
 * Runs searches on one long-lived worker thread, fed by the calling thread under a mutex and two
 * condition variables. startSearch copies the limits and board into pending slots and raises
 * handedOver; the worker takes them, searches with the mutex released, prints the best move and
 * raises finished. A search is outstanding exactly while the two counters differ, which is what
 * the stop and wait calls test. The worker searches a copy of the board, but the hash table and
 * globalSearch are shared, so newGame and testEval wait for it before touching them.
 */
#include "search/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "common/Output.h"
#include "search/Search.h"
#include "uci/StringUtil.h"

namespace {

Engine* engineInstance = nullptr;

std::int64_t clampClock(std::int64_t ms) { return std::clamp<std::int64_t>(ms, 0, Engine::maxClockMs); }

}  // namespace

Engine* Engine::getInstance() {
    // Creation takes no lock, so the first call must return before a second thread calls this.
    if (!engineInstance) engineInstance = new Engine();
    return engineInstance;
}

Engine::Engine()
    : mode(MODE_CLOCK),
      stopRequested(false),
      quit(false),
      hashMb(128),
      threads(1),
      wtime(0),
      winc(0),
      btime(0),
      binc(0),
      depth(5),
      movestogo(0),
      movetime(0),
      ponder(false),
      tt(nullptr) {
    // The table and the engine pointer are in place before the worker that uses them exists.
    createHashTable();
    globalSearch.engine = this;
    startSearchThread();
}

void Engine::startSearchThread() {
    try {
        searchThread = std::thread(&Engine::searchThreadMain, this);
    } catch (const std::system_error& e) {
        sendError("Failed to created new thread. pthread_create return code:  " +
                  StringUtil::intToString(e.code().value()));
        std::exit(1);
    }
}

SearchLimits Engine::limitsFromFields() const {
    SearchLimits limits;
    limits.mode = mode;
    limits.wtime = clampClock(wtime);
    limits.winc = clampClock(winc);
    limits.btime = clampClock(btime);
    limits.binc = clampClock(binc);
    // Only the upper end is capped here; movestogo is passed on as it stands.
    limits.depth = std::min(depth, maxSearchDepth);
    limits.movestogo = movestogo;
    limits.movetime = clampClock(movetime);
    limits.ponder = ponder;
    limits.sideToMove = board.sideToMove;
    limits.phase = board.phase;
    return limits;
}

// Turns the mode into the search's limits. Modes without limits of their own
// keep those of the previous search.
void Engine::applyLimits(const SearchLimits& limits) {
    Search& s = globalSearch;
    s.infinite = limits.ponder;
    switch (limits.mode) {
        case MODE_DEPTH:
            s.fixedDepth = true;
            s.maxDepth = limits.depth;
            break;
        case MODE_CLOCK:
        case MODE_MOVETIME:
            s.fixedDepth = false;
            s.maxDepth = maxSearchDepth;
            s.timeLimitMs = allotTimeFor(limits, 0);
            s.hardLimitMs = hardLimitFor(limits);
            break;
        case MODE_INFINITE:
            s.fixedDepth = false;
            s.infinite = true;
            s.maxDepth = maxSearchDepth;
            break;
        default:
            break;
    }
    s.startMs = Search::nowMs();
}

void Engine::searchThreadMain() {
    std::unique_lock<std::mutex> lock(searchMutex);
    for (;;) {
        // The predicate covers spurious wake-ups and a notify sent before the worker began to
        // wait. If quit is set while a search is pending, that search still runs first.
        searchStartCond.wait(lock, [this] { return hasPending || quit; });
        if (!hasPending) break;

        hasPending = false;
        Board position(pendingBoard);
        active = pending;
        tt->generation = static_cast<std::uint16_t>(tt->generation + 1);
        tt->stores = 0;
        applyLimits(active);
        // A ponder hit that came before the worker took the job must follow applyLimits, which
        // sets infinite from the ponder flag and would undo it.
        if (pendingPonderHit) applyPonderHit();
        pendingPonderHit = false;

        // Released so that stop and ponderHit can take the mutex during the search.
        lock.unlock();
        globalSearch.start(&position);
        lock.lock();

        // Analysis and pondering never answer before the interface asks.
        searchStartCond.wait(lock, [this] { return stopRequested || !globalSearch.infinite || quit; });
        // Printed before finished is raised, so a caller waiting for this search continues only
        // once its answer is out.
        sendBestMove(position);
        ++finished;
        searchDoneCond.notify_all();
    }
}

// The ponder move is named only when it is a legal reply to the best move.
void Engine::sendBestMove(Board& position) {
    if (!globalSearch.printInfo) return;
    const Move best = globalSearch.bestMove;
    const Move reply = globalSearch.ponderMove;
    if (isNoMove(best)) {
        sendLine("bestmove (none)");
        return;
    }
    std::string line = "bestmove " + best.toString();
    if (!isNoMove(reply)) {
        UndoRecord undo;
        position.makeMove(best, undo);
        // The reply belongs to the other side, so the check state is recomputed for the side now
        // to move before the reply is tested.
        position.inCheck = position.isAttacked(position.sideToMove, position.kingSquare[position.sideToMove]);
        if (position.isValidMove(reply)) line += " ponder " + reply.toString();
        position.unmakeMove(undo);
    }
    sendLine(line);
}

void Engine::startSearch() {
    std::unique_lock<std::mutex> lock(searchMutex);
    // With handedOver 3 and finished 2, search 3 is stopped and waited for, so the pending slots
    // are never overwritten while in use.
    if (finished != handedOver) {
        stopRequested = true;
        searchStartCond.notify_all();
        searchDoneCond.wait(lock, [this] { return finished == handedOver; });
    }
    pending = limitsFromFields();
    pendingBoard = board;
    pendingPonderHit = false;
    hasPending = true;
    // Clears the stop meant for the previous search; a later stop finds the counters unequal and
    // sets it again.
    stopRequested = false;
    ++handedOver;
    searchStartCond.notify_all();
}

void Engine::stop() {
    std::lock_guard<std::mutex> lock(searchMutex);
    if (finished == handedOver) return;
    stopRequested = true;
    searchStartCond.notify_all();
}

void Engine::stopAndWait() {
    std::unique_lock<std::mutex> lock(searchMutex);
    if (finished == handedOver) return;
    stopRequested = true;
    searchStartCond.notify_all();
    searchDoneCond.wait(lock, [this] { return finished == handedOver; });
}

// Requests no stop, so an infinite search keeps the caller here until another thread ends it.
void Engine::waitForSearch() {
    std::unique_lock<std::mutex> lock(searchMutex);
    searchDoneCond.wait(lock, [this] { return finished == handedOver; });
}

void Engine::ponderHit() {
    std::lock_guard<std::mutex> lock(searchMutex);
    if (finished == handedOver) return;
    if (hasPending)
        pendingPonderHit = true;
    else
        applyPonderHit();
    // Wakes a worker that has finished searching but is holding back its answer while infinite is
    // set.
    searchStartCond.notify_all();
}

void Engine::shutdown() {
    stopAndWait();
    {
        std::lock_guard<std::mutex> lock(searchMutex);
        quit = true;
        searchStartCond.notify_all();
    }
    // The table is freed only after the join, as the worker writes to it when it takes a job.
    if (searchThread.joinable()) searchThread.join();
    delete tt;
    tt = nullptr;
}

bool Engine::setFen(const std::string& fen) {
    const std::string fault = board.setFen(fen);
    if (!fault.empty()) sendLine("info string " + fault);
    return fault.empty();
}

bool Engine::setMoves(const std::string& moves) {
    const std::string fault = board.playMovesFromStart(moves);
    if (!fault.empty()) sendLine("info string " + fault);
    return fault.empty();
}

// Continues from the current board, whereas setMoves starts again from the initial position.
bool Engine::playMoves(const std::string& moves) {
    const std::string fault = board.playMoves(moves);
    if (!fault.empty()) sendLine("info string " + fault);
    return fault.empty();
}

void Engine::newGame() {
    stopAndWait();
    board.setStartPosition();
    tt->clear();
    // The search fields return to their constructor values; hashMb and threads keep their
    // settings.
    mode = MODE_CLOCK;
    wtime = winc = btime = binc = 0;
    depth = 5;
    movestogo = 0;
    movetime = 0;
    ponder = false;
    globalSearch.eval.clearPawnTable();
    for (auto& row : globalSearch.history) std::fill(std::begin(row), std::end(row), 0);
    // A zeroed slot (a1 to a1) is one no validity test accepts. The slots of
    // the last ply are left alone, as every search start leaves them.
    for (int ply = 0; ply < Search::maxPly - 1; ++ply)
        for (Move& m : globalSearch.killers[ply]) m = {0, 0, 0, 0, 0};
}

int Engine::testEval() {
    // The evaluator and its trace flag are shared with the worker, so no search may be running.
    stopAndWait();
    globalSearch.eval.trace = true;
    const int score = globalSearch.eval.evaluate(&board, -15000, 15000);
    globalSearch.eval.trace = false;
    return score;
}
