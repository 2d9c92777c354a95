// Move-path counts on small trees, with every incremental field checked at
// every node: keys against a recount, the board after each unmake against a
// copy taken before the make, the legality test against "is the mover's king
// attacked after making the move", and the evasion generator against the
// full generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "BoardCheck.h"
#include "board/Perft.h"
#include "board/StartupTables.h"

namespace {

using MoveKey = std::tuple<int, int, int>;

std::vector<MoveKey> legalKeys(Board& b, MoveList& list) {
    std::vector<MoveKey> keys;
    for (std::uint64_t i = 0; i < list.count; ++i)
        if (b.isLegal(list.moves[i]))
            keys.emplace_back(list.moves[i].from, list.moves[i].to, list.moves[i].promotion);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class CheckedPerft {
  public:
    std::string fault;

    std::uint64_t walk(Board& b, int depth) {
        if (depth == 0 || !fault.empty()) return 1;
        MoveList list;
        generateAll(b, list);
        const int side = b.sideToMove;

        if (b.inCheck) {
            MoveList full;
            b.genCaptures(full, side);
            b.genQuiets(full, side);  // no castling: inCheck is set
            if (legalKeys(b, full) != legalKeys(b, list))
                return fail(b, "evasions differ from full generation");
        } else {
            Board before(b);
            UndoRecord undo;
            b.makeNullMove(undo);
            if (std::string f = recountFault(b); !f.empty()) return fail(b, "after null move: " + f);
            b.unmakeNullMove(undo);
            if (std::string d = boardDifference(b, before); !d.empty()) return fail(b, "null unmake: " + d);
        }

        std::uint64_t nodes = 0;
        for (std::uint64_t i = 0; i < list.count; ++i) {
            const Move move = list.moves[i];
            const bool legal = b.isLegal(move);
            Board before(b);
            UndoRecord undo;
            b.makeMove(move, undo);
            const bool kingSafe = !b.isAttacked(side, b.kingSquare[side]);
            if (legal != kingSafe) return fail(before, "isLegal wrong for " + move.toString());
            if (std::string f = recountFault(b); !f.empty()) return fail(before, move.toString() + ": " + f);
            if (kingSafe) nodes += walk(b, depth - 1);
            b.unmakeMove(undo);
            if (std::string d = boardDifference(b, before); !d.empty())
                return fail(before, "unmake " + move.toString() + ": " + d);
        }
        return nodes;
    }

  private:
    std::uint64_t fail(const Board& b, const std::string& what) {
        if (fault.empty())
            fault =
                what + " (side " + std::to_string(b.sideToMove) + ", key " + std::to_string(b.hashKey) + ")";
        return 0;
    }
};

struct PerftCase {
    const char* fen;
    int depth;
    std::uint64_t leaves;
};

// Published counts; these trees cover castling both ways, en passant (with
// its pin along the rank), promotions and captures of rooks on their corners.
const PerftCase checkedCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 9467},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
};

}  // namespace

TEST(Perft, CheckedWalkMatchesPublishedCounts) {
    initStartupTables();
    for (const PerftCase& c : checkedCases) {
        Board board;
        ASSERT_EQ(board.setFen(c.fen), "") << c.fen;
        const Board start(board);
        CheckedPerft walker;
        EXPECT_EQ(walker.walk(board, c.depth), c.leaves) << c.fen;
        EXPECT_EQ(walker.fault, "") << c.fen;
        board.inCheck = start.inCheck;  // the walk stores it at the root as a search node does
        EXPECT_EQ(boardDifference(board, start), "") << c.fen;
    }
}

TEST(Perft, PlainCountLeavesBoardUnchanged) {
    initStartupTables();
    Board board;
    ASSERT_EQ(board.setFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), "");
    const Board start(board);
    EXPECT_EQ(perft(board, 0), 1u);
    EXPECT_EQ(perft(board, 1), 48u);
    EXPECT_EQ(perft(board, 3), 97862u);
    EXPECT_EQ(boardDifference(board, start), "");
}
