// The quiescence search on small positions, called directly: it wins what
// hangs, refuses what is defended, stands pat, and scores a mate it meets.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "board/Board.h"
#include "search/Engine.h"
#include "search/MoveInfo.h"
#include "search/Search.h"
#include "search/TranspositionTable.h"

namespace {

class Quiescence : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = engineWithEmptyTable();
        // As in a fixed-depth search: only a stop request, never the clock, ends it.
        globalSearch.fixedDepth = true;
        globalSearch.infinite = false;
        globalSearch.engine->stopRequested = false;
        globalSearch.stopped = false;
        globalSearch.nodes = 0;
    }

    void setUp(const std::string& fen) {
        ASSERT_EQ(board.setFen(fen), "");
        board.inCheck = board.isAttacked(board.sideToMove, board.kingSquare[board.sideToMove]);
    }

    int search(int alpha, int beta, int qdepth, int ply, bool pv) {
        const MoveInfo prev = {false, emptyMove, false};
        const std::uint64_t key = board.key();
        const int v = globalSearch.quiescence(&board, &prev, alpha, beta, qdepth, ply, pv);
        EXPECT_EQ(board.key(), key) << "the board comes back as it was given";
        return v;
    }

    bool probe(TTEntry& entry, int ply) { return engine->ttProbe(board.key(), entry, ply); }

    int evaluation(int alpha, int beta) { return globalSearch.eval.evaluate(&board, alpha, beta); }

    Engine* engine = nullptr;
    Board board;
};

}  // namespace

TEST_F(Quiescence, WinsAHangingQueenAndRecordsTheCapture) {
    setUp("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    const int standPat = evaluation(-15000, 15000);
    const int v = search(-15000, 15000, 0, 0, true);
    EXPECT_GT(v, standPat + 1000);
    EXPECT_GT(v, 0);
    TTEntry entry;
    ASSERT_TRUE(probe(entry, 0));
    EXPECT_EQ(entry.flags, BOUND_EXACT | EVAL_VALID);
    EXPECT_EQ(entry.depth, 0);
    EXPECT_EQ(entry.score, v);
    EXPECT_EQ(entry.eval, standPat);
    EXPECT_EQ(entry.from, E4);
    EXPECT_EQ(entry.to, D5);
}

TEST_F(Quiescence, DefendedPawnIsNotWorthTheQueen) {
    // Qxd5 loses the queen to c6xd5. Below the first level, where no quiet
    // checks are tried, standing pat is all that is left; at the first level a
    // quiet check may add a little, never the pawn.
    for (bool pv : {true, false}) {
        SCOPED_TRACE(pv ? "pv" : "not pv");
        engine->tt->clear();
        setUp("4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1");
        const int standPat = evaluation(-15000, 15000);
        EXPECT_EQ(search(-15000, 15000, -1, 0, pv), standPat);
        engine->tt->clear();
        const int v = search(-15000, 15000, 0, 0, pv);
        EXPECT_GE(v, standPat);
        EXPECT_LT(v, standPat + 60);
    }
}

TEST_F(Quiescence, StandPatReturnsTheEvaluationAndKeepsIt) {
    // White is a rook up and nothing can be captured: the evaluation beats any beta below it.
    setUp("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    const int e = evaluation(-15000, 15000);
    ASSERT_GT(e, 300);
    EXPECT_EQ(search(99, 100, 0, 3, false), evaluation(99, 100));
    TTEntry entry;
    ASSERT_TRUE(probe(entry, 3));
    EXPECT_EQ(entry.flags, EVAL_VALID);
    EXPECT_EQ(entry.depth, -100);
    EXPECT_EQ(entry.eval, entry.score);
    // The second visit finds the evaluation in the table and stores nothing more.
    const std::uint64_t stores = engine->tt->stores;
    EXPECT_EQ(search(99, 100, 0, 3, false), entry.eval);
    EXPECT_EQ(engine->tt->stores, stores);
}

TEST_F(Quiescence, CheckmateScoresByPlyAndIsNotStored) {
    for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "8/8/8/8/8/6k1/6q1/7K w - - 0 1"}) {
        SCOPED_TRACE(fen);
        engine->tt->clear();
        engine->tt->stores = 0;
        setUp(fen);
        ASSERT_TRUE(board.inCheck);
        EXPECT_EQ(search(-15000, 15000, 0, 5, true), 5 - 15000);
        EXPECT_EQ(search(-15000, 15000, -1, 5, false), 5 - 15000);
        EXPECT_EQ(engine->tt->stores, 0u);
    }
}

TEST_F(Quiescence, DrawAndPlyLimitComeBeforeTheTable) {
    // Bare kings, and the ply limit: 0 without a look at the table.
    setUp("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(search(-15000, 15000, 0, 0, true), 0);
    setUp("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(search(-15000, 15000, 0, 99, true), 0);
    EXPECT_EQ(engine->tt->stores, 0u);
}
