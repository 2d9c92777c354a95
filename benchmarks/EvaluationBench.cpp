// Evaluations per second over the benchmark positions and positions two plies
// below them: the full evaluation with pawn-table hits, with forced misses,
// the lazy exit alone, and the exchange evaluation of every capture.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "board/Perft.h"
#include "board/Random.h"
#include "board/StartupTables.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "eval/Evaluation.h"

namespace {

// Built on first use and shared by every benchmark in the process, so its pawn table carries over
// from one run to the next unless it is cleared.
Evaluation& evaluator() {
    static std::unique_ptr<Evaluation> eval(new Evaluation());
    return *eval;
}

// Takes a mutable board, so a caller holding a const position passes a copy. The assign replaces
// the old contents, which lets one vector serve many positions.
void legalMoves(Board& board, std::vector<Move>& out) {
    MoveList list;
    generateLegalMoves(board, list);
    out.assign(list.moves, list.moves + list.count);
}

const std::vector<Board>& benchmarkBoards() {
    static const std::vector<Board> boards = [] {
        // Has to come before the first emplace_back, since a Board may be constructed only once
        // the tables exist.
        initStartupTables();
        std::vector<Board> v;
        for (std::string_view fen : benchmarkFens) {
            v.emplace_back();
            v.back().setFen(std::string(fen));
        }
        return v;
    }();
    return boards;
}

// Every position up to two plies below each benchmark position.
const std::vector<Board>& treeBoards() {
    // Stored as root, move, then the replies to that move. Positions reached by different move
    // orders stay in as duplicates; the start position would contribute 1 + 20 + 400 = 421 boards.
    static const std::vector<Board> boards = [] {
        std::vector<Board> v;
        std::vector<Move> first, second;
        for (Board board : benchmarkBoards()) {
            v.push_back(board);
            legalMoves(board, first);
            for (const Move& m : first) {
                UndoRecord u1;
                // Each level has its own record and move list, because the inner loop would
                // otherwise overwrite what the outer one still needs to iterate and to unmake.
                board.makeMove(m, u1);
                v.push_back(board);
                legalMoves(board, second);
                for (const Move& r : second) {
                    UndoRecord u2;
                    board.makeMove(r, u2);
                    v.push_back(board);
                    board.unmakeMove(u2);
                }
                board.unmakeMove(u1);
            }
        }
        return v;
    }();
    return boards;
}

void runEvaluations(benchmark::State& state, const std::vector<Board>& boards, int alpha, int beta,
                    bool forceMiss) {
    Evaluation& eval = evaluator();
    // Cleared once, before timing: without forceMiss the first pass starts from an empty table and
    // later passes can find the entries it left.
    eval.clearPawnTable();
    std::int64_t evaluations = 0;
    for (auto _ : state) {
        for (const Board& b : boards) {
            // The complement differs from the board's key in every bit, so the entry in this slot
            // cannot match. The store sits inside the timed loop and counts towards the measured
            // time.
            if (forceMiss) eval.pawnTable[b.pawnKey() & Evaluation::pawnIndexMask].key = ~b.pawnKey();
            benchmark::DoNotOptimize(eval.evaluate(&b, alpha, beta));
        }
        evaluations += static_cast<std::int64_t>(boards.size());
    }
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}

void BM_EvaluateBenchmarkPositions(benchmark::State& state) {
    runEvaluations(state, benchmarkBoards(), -15000, 15000, false);
}
void BM_EvaluateBenchmarkPositionsPawnMiss(benchmark::State& state) {
    runEvaluations(state, benchmarkBoards(), -15000, 15000, true);
}
void BM_EvaluateTreePositions(benchmark::State& state) {
    runEvaluations(state, treeBoards(), -15000, 15000, false);
}
void BM_EvaluateTreePositionsLazy(benchmark::State& state) {
    runEvaluations(state, treeBoards(), 14000, 14001, false);
}

void BM_SeeCaptures(benchmark::State& state) {
    struct Case {
        const Board* board;
        Move move;
    };
    std::vector<Case> cases;
    std::vector<Move> moves;
    // The cases point into the static vector, which no longer changes, so the pointers stay valid;
    // the copy serves move generation alone.
    for (const Board& b : treeBoards()) {
        Board copy = b;
        legalMoves(copy, moves);
        // A capture here is a move onto an occupied square, so en passant is left out.
        for (const Move& m : moves)
            if (b.squares[m.to] != NO_PIECE) cases.push_back({&b, m});
    }
    const Evaluation& eval = evaluator();
    std::int64_t done = 0;
    for (auto _ : state) {
        for (const Case& c : cases) benchmark::DoNotOptimize(eval.see(*c.board, c.move));
        done += static_cast<std::int64_t>(cases.size());
    }
    state.counters["see/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EvaluateBenchmarkPositions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateBenchmarkPositionsPawnMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateTreePositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateTreePositionsLazy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeeCaptures)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
