/*
 * Checks the text the search prints about its progress and the way it lengthens a variation from
 * the transposition table. The output tests pass hand-built variations through report, which sets
 * the node count on globalSearch, calls sendInfo and returns the captured lines. The extraction
 * tests first store moves under the keys of successive positions, then give extractPv a variation
 * holding just the root move and look at what it appended. globalSearch is shared by the tests, so
 * a setting changed in one has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "board/Board.h"
#include "common/Constants.h"
#include "search/Engine.h"
#include "search/MoveInfo.h"
#include "search/Search.h"

namespace {

Move moveOf(int from, int to) { return {from, to, NO_PIECE, 0, UNSCORED}; }

// Relies on a new Pv having length 0, and the list must fit in Pv::maxMoves.
Pv pvOf(std::initializer_list<Move> moves) {
    Pv pv;
    for (const Move& m : moves) pv.moves[pv.length++] = m;
    return pv;
}

// The fixed arguments 5, 7 and 12 come out as hashfull, depth and seldepth in the expected lines.
std::vector<std::string> report(const Pv& pv, int score, int elapsed, int alpha, int beta,
                                std::int64_t nodes) {
    testEngine();
    globalSearch.nodes = nodes;
    CapturedOutput out;
    globalSearch.sendInfo(pv, score, elapsed, 5, 7, 12, alpha, beta);
    return out.lines();
}

// The table reached through the engine, emptied for each test; the board is
// the position a search would extract from.
class ExtractPvTest : public ::testing::Test {
  protected:
    // Tests share positions, such as the one after e2e4, so an entry left by one could lengthen or
    // redirect the line another extracts.
    void SetUp() override { engine = engineWithEmptyTable(); }
    // Stores each move under the position it is played in, following the line.
    void storeLine(const std::string& fen, std::initializer_list<Move> line) {
        // ASSERT_EQ returns from the enclosing function on failure, which is why this helper
        // returns void.
        ASSERT_EQ(board.setFen(fen), "");
        // The moves are played on a copy, so board stays at the root for extractPv.
        Board walk(board);
        int ply = 0;
        for (Move m : line) {
            Move stored = m;
            // The key is taken before makeMove: an entry holds the move to play from its position,
            // not the one that led there.
            engine->ttStore(walk.key(), 0, 0, 1, ply++, BOUND_EXACT, stored);
            UndoRecord undo;
            walk.makeMove(m, undo);
        }
    }
    Engine* engine = nullptr;
    Board board;
};

}  // namespace

// The rate is nodes * 1000 / ms, rounded down: 60000000 / 999 gives 60060. The second report's
// 5000000000 nodes would not fit in 32 bits.
TEST(SearchOutput, ThreeLinesByteForByte) {
    EXPECT_EQ(
        report(pvOf({moveOf(E2, E4), moveOf(E7, E5)}), 35, 999, 10, 60, 60000),
        (std::vector<std::string>{"info depth 7 seldepth 12",
                                  "info depth 7 score cp 35 time 999 nodes 60000 nps 60060 pv e2e4 e7e5",
                                  "info nodes 60000 time 999 nps 60060 hashfull 5"}));
    // Node counts are 64-bit.
    EXPECT_EQ(report(pvOf({{E7, E8, WHITE_QUEEN, 0, PUSH_PROMOTION}}), -20, 4000, -100, 100, 5000000000LL),
              (std::vector<std::string>{
                  "info depth 7 seldepth 12",
                  "info depth 7 score cp -20 time 4000 nodes 5000000000 nps 1250000000 pv e7e8q",
                  "info nodes 5000000000 time 4000 nps 1250000000 hashfull 5"}));
}

// A score equal to beta is marked lowerbound and one equal to alpha upperbound. Beyond 14700
// either way the text turns to mate, counted in moves from the distance to 15000: 14997 is 3 plies
// away, (3 + 1) / 2 = 2, while -14996 is 4 plies away, 4 / 2 = 2, printed as -2. The negative side
// rounds down, so -14999 gives mate 0.
TEST(SearchOutput, ScoreTextAndBoundMark) {
    struct Case {
        int score, alpha, beta;
        std::string text;
    } cases[] = {
        {35, 10, 60, "cp 35"},
        {60, 10, 60, "cp 60 lowerbound"},
        {10, 10, 60, "cp 10 upperbound"},
        {14999, -15000, 15000, "mate 1"},
        {14997, -15000, 15000, "mate 2"},
        {-14996, -15000, 15000, "mate -2"},
        {-14999, -15000, 15000, "mate 0"},
        {14700, -15000, 15000, "cp 14700"},
        {14701, -15000, 15000, "mate 150"},
        {-14700, -15000, 15000, "cp -14700"},
        {-14701, -15000, 15000, "mate -149"},
        {15000, -15000, 15000, "mate 0 lowerbound"},
    };
    for (const Case& c : cases) {
        const auto lines = report(pvOf({moveOf(E2, E4)}), c.score, 10, c.alpha, c.beta, 100);
        // Stops here if the count is wrong, since the next check indexes into the lines.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "info depth 7 score " + c.text + " time 10 nodes 100 nps 10000 pv e2e4")
            << c.score;
    }
}

TEST(SearchOutput, NodesPerSecondFromMilliseconds) {
    struct Case {
        int elapsed;
        std::string nps;
    } cases[] = {{999, "60060"},  {1000, "60000"}, {1001, "59940"}, {1999, "30015"},
                 {2000, "30000"}, {1, "60000000"}, {0, "60000000"}};  // 0 ms counts as 1
    for (const Case& c : cases) {
        const auto lines = report(pvOf({moveOf(E2, E4)}), 0, c.elapsed, -1, 1, 60000);
        ASSERT_EQ(lines.size(), 3u);
        // The time is printed as given, so 0 ms still reads "time 0" although the rate divides by
        // 1.
        EXPECT_EQ(lines[2],
                  "info nodes 60000 time " + std::to_string(c.elapsed) + " nps " + c.nps + " hashfull 5");
    }
}

TEST(SearchOutput, NothingForAnEmptyVariationOrWithOutputOff) {
    Pv empty;
    EXPECT_TRUE(report(empty, 0, 10, -1, 1, 1).empty());
    // Length is 1 here, yet a first move without a from-square makes the variation count as empty.
    Pv noFrom = pvOf({{NO_SQUARE, E4, NO_PIECE, 0, 0}});
    EXPECT_TRUE(report(noFrom, 0, 10, -1, 1, 1).empty());

    globalSearch.printInfo = false;
    const auto lines = report(pvOf({moveOf(E2, E4)}), 0, 10, -1, 1, 1);
    // Restored before the check, so later tests find output switched on whatever the result.
    globalSearch.printInfo = true;
    EXPECT_TRUE(lines.empty());
}

TEST(PvRecord, ClearedIsEmptyAndAFirstMoveIsEnough) {
    Pv pv;
    EXPECT_TRUE(pv.isEmpty());
    EXPECT_EQ(pv.length, 0);
    pv.moves[0] = moveOf(E2, E4);
    EXPECT_FALSE(pv.isEmpty());  // whatever the length
    pv.clear();
    EXPECT_TRUE(pv.isEmpty());
    // clear wipes the whole array, not just the first move.
    for (const Move& m : pv.moves) EXPECT_TRUE(isNoMove(m));
}

TEST_F(ExtractPvTest, FollowsTheTableUntilItMisses) {
    storeLine(std::string(startFen), {moveOf(E2, E4), moveOf(E7, E5), moveOf(G1, F3), moveOf(B8, C6)});
    const std::uint64_t key = board.key();
    const int historyIndex = board.historyIndex;

    Pv pv = pvOf({moveOf(E2, E4)});
    pv.moves[50] = moveOf(A2, A3);  // left over from an earlier iteration
    globalSearch.extractPv(&board, pv);
    EXPECT_EQ(pv.length, 4);
    EXPECT_EQ(pv.moves[1].toString(), "e7e5");
    // The moves were stored as UNSCORED, so the mark is set on the way out of the table.
    EXPECT_EQ(pv.moves[1].kind, HASH_MOVE);
    EXPECT_EQ(pv.moves[3].toString(), "b8c6");
    for (int i = 4; i < Pv::maxMoves; ++i) EXPECT_TRUE(isNoMove(pv.moves[i])) << i;
    // extractPv plays the line on the caller's board and must take every move back, leaving key
    // and history index as they were.
    EXPECT_EQ(board.key(), key);
    EXPECT_EQ(board.historyIndex, historyIndex);
}

TEST_F(ExtractPvTest, ReplyAloneGivesTwoMoves) {
    storeLine(std::string(startFen), {moveOf(D2, D4), moveOf(D7, D5)});
    Pv pv = pvOf({moveOf(D2, D4)});
    globalSearch.extractPv(&board, pv);
    EXPECT_EQ(pv.length, 2);
    EXPECT_TRUE(isNoMove(pv.moves[2]));
}

TEST_F(ExtractPvTest, StopsAtAMoveThatIsNotValidHere) {
    storeLine(std::string(startFen), {moveOf(E2, E4)});
    Board walk(board);
    UndoRecord undo;
    walk.makeMove(moveOf(E2, E4), undo);
    Move wrongSide = moveOf(D2, D4);  // a White move stored for Black to play
    // Stored directly because storeLine would also play the move. The entry sits where Black's
    // reply is looked up, so the lookup hits and only the validity test can end the line.
    engine->ttStore(walk.key(), 0, 0, 1, 1, BOUND_EXACT, wrongSide);

    Pv pv = pvOf({moveOf(E2, E4)});
    globalSearch.extractPv(&board, pv);
    EXPECT_EQ(pv.length, 1);
    EXPECT_TRUE(isNoMove(pv.moves[1]));
}

// The third stored move shows that the draw, not a table miss, ends the line. The reply stays in
// moves[1] while length remains 1.
TEST_F(ExtractPvTest, DrawAfterTheRootMoveKeepsTheReplyForPondering) {
    // Kxd2 leaves king and knight against king.
    storeLine("4k3/8/8/8/8/8/3p4/4K1N1 w - - 0 1", {moveOf(E1, D2), moveOf(E8, E7), moveOf(D2, D3)});
    Pv pv = pvOf({moveOf(E1, D2)});
    globalSearch.extractPv(&board, pv);
    EXPECT_EQ(pv.length, 1);
    EXPECT_EQ(pv.moves[1].toString(), "e8e7");
    EXPECT_TRUE(isNoMove(pv.moves[2]));  // still a draw after the reply: no further move

    globalSearch.nodes = 1;
    CapturedOutput out;
    // sendInfo prints up to length, so the reply kept for pondering does not show in the pv text.
    globalSearch.sendInfo(pv, 0, 1, 0, 1, 1, -1, 1);
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "info depth 1 score cp 0 time 1 nodes 1 nps 1000 pv e1d2");
}

TEST_F(ExtractPvTest, EmptyVariationIsLeftAlone) {
    Pv pv;
    // A marker value: with no first move, extractPv must return without recomputing the length.
    pv.length = 3;
    globalSearch.extractPv(&board, pv);
    EXPECT_EQ(pv.length, 3);
}
