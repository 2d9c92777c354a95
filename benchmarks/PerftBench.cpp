// Leaves per second of the plain perft (generators, legality test, make and
// unmake) on one core.
#include <benchmark/benchmark.h>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Perft.h"
#include "board/Random.h"
#include "board/StartupTables.h"
#include "board/Zobrist.h"
#include "common/Constants.h"

namespace {

void runPerft(benchmark::State& state, const char* fen) {
    // Comes before the Board below, whose constructor already reads the tables.
    initStartupTables();
    Board board;
    board.setFen(fen);
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        // perft takes back the moves it makes, so every iteration counts the same tree:
        // 119,060,324 leaves from the start position at depth 6.
        std::uint64_t n = perft(board, depth);
        benchmark::DoNotOptimize(n);
        leaves += n;
    }
    state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

// data() passes no length, so startFen has to view null-terminated text.
void BM_PerftStart(benchmark::State& state) { runPerft(state, startFen.data()); }
void BM_PerftMiddlegame(benchmark::State& state) {
    runPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
}

}  // namespace

// Arg is the perft depth; UseRealTime makes leaves/s a rate per wall-clock second.
BENCHMARK(BM_PerftStart)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerftMiddlegame)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
