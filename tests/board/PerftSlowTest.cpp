// Published move-path counts at depths that take seconds: Release builds only.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Perft.h"
#include "board/StartupTables.h"

namespace {

// A position, the number of half-moves to play from it, and the expected number of legal move
// paths of that length.
struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t leaves;
};

// The two positions with 422333 leaves are colour-swapped mirror images, so a difference between
// them points to code that treats the sides unequally. At depth 1 the count is simply the number
// of legal moves.
const PerftCase publishedCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
    {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
};

}  // namespace

TEST(PerftSlow, PublishedCounts) {
    initStartupTables();
    for (const PerftCase& c : publishedCases) {
        Board board;
        // A rejected position ends the test, since its count would mean nothing; a wrong count
        // lets the remaining cases run.
        ASSERT_EQ(board.setFen(c.fen), "") << c.fen;
        EXPECT_EQ(perft(board, c.depth), c.leaves) << c.fen << " depth " << c.depth;
    }
}
