// The engine object in process: limits handed to the search thread, new game,
// refused positions.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "EngineTestSupport.h"
#include "common/Constants.h"
#include "search/Engine.h"
#include "search/Search.h"

namespace {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = testEngine();
        engine->stopAndWait();
        engine->newGame();
    }
    // Runs one search to its end (stopping it right away when it would not end
    // by itself) and returns what the search thread made of the limits.
    void search(int mode, bool ponder = false, bool stopAtOnce = false) {
        engine->mode = mode;
        engine->ponder = ponder;
        CapturedOutput out;
        engine->startSearch();
        if (stopAtOnce)
            engine->stopAndWait();
        else
            engine->waitForSearch();
        bestMoves = 0;
        for (const std::string& line : out.lines()) bestMoves += line.rfind("bestmove ", 0) == 0;
    }
    Engine* engine = nullptr;
    int bestMoves = 0;
};

}  // namespace

TEST(EngineSingleton, GetInstanceReturnsTheSameEngine) {
    Engine* engine = testEngine();
    EXPECT_EQ(Engine::getInstance(), engine);
    EXPECT_EQ(globalSearch.engine, engine);
}

TEST_F(EngineTest, ModesBecomeTheSearchLimits) {
    engine->depth = 3;
    search(MODE_DEPTH);
    EXPECT_TRUE(globalSearch.fixedDepth);
    EXPECT_FALSE(globalSearch.infinite);
    EXPECT_EQ(globalSearch.maxDepth, 3);
    EXPECT_EQ(bestMoves, 1);

    // "go movestogo" without clocks keeps the previous limits.
    engine->movestogo = 30;
    search(MODE_MOVESTOGO);
    EXPECT_TRUE(globalSearch.fixedDepth);
    EXPECT_EQ(globalSearch.maxDepth, 3);

    // A clock search is timed again with the full depth. (The budget is read
    // back from ponder searches, which leave it as it was set.)
    engine->wtime = engine->btime = 1000;
    engine->movestogo = 0;
    search(MODE_CLOCK);
    EXPECT_FALSE(globalSearch.fixedDepth);
    EXPECT_FALSE(globalSearch.infinite);
    EXPECT_EQ(globalSearch.maxDepth, 80);
    EXPECT_EQ(engine->allotTime(0), 1000 * 97 / 100 / 33);
    EXPECT_EQ(globalSearch.hardLimitMs, 950);

    // Pondering on a clock: timed limits, but no clock test until "ponderhit".
    search(MODE_CLOCK, true, true);
    EXPECT_TRUE(globalSearch.infinite);
    EXPECT_FALSE(globalSearch.fixedDepth);
    EXPECT_EQ(globalSearch.timeLimitMs, 1000 * 97 / 100 / 33);
    EXPECT_EQ(bestMoves, 1);

    engine->movetime = 50;
    search(MODE_MOVETIME, true, true);
    EXPECT_EQ(globalSearch.timeLimitMs, 50);
    EXPECT_EQ(globalSearch.hardLimitMs, 50);

    // "go movestogo" keeps a timed search's limits as well, the hard one included.
    search(MODE_MOVESTOGO, false, true);
    EXPECT_FALSE(globalSearch.fixedDepth);
    EXPECT_EQ(globalSearch.timeLimitMs, 50);
    EXPECT_EQ(globalSearch.hardLimitMs, 50);

    search(MODE_INFINITE, false, true);
    EXPECT_TRUE(globalSearch.infinite);
    EXPECT_EQ(globalSearch.maxDepth, 80);
    EXPECT_EQ(bestMoves, 1);
}

TEST_F(EngineTest, OutsideNumbersAreBroughtIntoRange) {
    struct Case {
        int depth, maxDepth;
    } depths[] = {{200, 80}, {80, 80}, {0, 0}, {-3, -3}};
    for (const Case& c : depths) {
        engine->depth = c.depth;
        search(MODE_DEPTH, false, c.depth > 10);
        EXPECT_EQ(globalSearch.maxDepth, c.maxDepth);
        EXPECT_EQ(bestMoves, 1) << c.depth;
    }

    engine->wtime = -5000;
    engine->winc = -100;
    search(MODE_CLOCK, true, true);
    EXPECT_EQ(globalSearch.timeLimitMs, 1);  // no clock: the least budget

    engine->wtime = engine->winc = std::int64_t(1) << 62;
    search(MODE_CLOCK, true, true);
    const std::int64_t t = Engine::maxClockMs;
    EXPECT_EQ(globalSearch.timeLimitMs, t - t / 20);
}

TEST_F(EngineTest, NewGameResetsTheLimitsButNotTheTableSize) {
    engine->hashMb = 2;
    engine->createHashTable();
    Move move = {E2, E4, NO_PIECE, 0, UNSCORED};
    engine->ttStore(engine->board.key(), 0, 0, 5, 0, BOUND_EXACT, move);
    engine->setMoves("e2e4");
    engine->depth = 12;
    engine->wtime = engine->btime = engine->winc = engine->binc = 5000;
    engine->movestogo = 7;
    engine->movetime = 100;
    engine->ponder = true;
    engine->mode = MODE_MOVETIME;
    globalSearch.history[WHITE_PAWN][E4] = 77;
    globalSearch.killers[0][0] = move;
    globalSearch.killers[100][1] = move;

    engine->newGame();
    EXPECT_EQ(engine->mode, MODE_CLOCK);
    EXPECT_EQ(engine->depth, 5);
    EXPECT_EQ(engine->wtime + engine->btime + engine->winc + engine->binc + engine->movetime, 0);
    EXPECT_EQ(engine->movestogo, 0);
    EXPECT_FALSE(engine->ponder);
    EXPECT_EQ(engine->hashMb, 2);
    EXPECT_EQ(engine->tt->bucketCount, 32768u);
    TTEntry entry;
    EXPECT_FALSE(engine->ttProbe(Board().key(), entry, 0));
    EXPECT_EQ(engine->board.key(), Board().key());
    EXPECT_EQ(globalSearch.history[WHITE_PAWN][E4], 0);
    EXPECT_EQ(globalSearch.killers[0][0].from, 0);
    EXPECT_EQ(globalSearch.killers[0][0].to, 0);
    EXPECT_EQ(globalSearch.killers[100][1].from, E2);  // the last ply is left as it was
}

TEST_F(EngineTest, RefusedPositionIsReportedAndKeepsTheBoard) {
    engine->setMoves("d2d4");
    const std::uint64_t before = engine->board.key();
    {
        CapturedOutput out;
        EXPECT_FALSE(engine->setFen("8/8/8/8/8/8/8/8 w - - 0 1"));
        const auto lines = out.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("info string ", 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), std::string("info string ").size());
    }
    EXPECT_EQ(engine->board.key(), before);

    {
        // The moves before a bad token stay played.
        CapturedOutput out;
        EXPECT_FALSE(engine->setMoves("e2e4 e7e9 d7d5"));
        const auto lines = out.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("info string ", 0), 0u);
    }
    EXPECT_EQ(engine->board.squares[E4], WHITE_PAWN);
    EXPECT_EQ(engine->board.squares[D7], BLACK_PAWN);

    CapturedOutput out;
    EXPECT_TRUE(engine->setFen(std::string(startFen)));
    EXPECT_TRUE(engine->playMoves("e2e4 e7e5"));
    EXPECT_TRUE(out.lines().empty());
    EXPECT_EQ(engine->board.squares[E5], BLACK_PAWN);
}

TEST_F(EngineTest, StopWhileIdlePrintsNothingAndSparesTheNextSearch) {
    {
        CapturedOutput out;
        engine->stop();
        engine->stopAndWait();
        engine->ponderHit();
        EXPECT_TRUE(out.lines().empty());
    }
    engine->depth = 2;
    search(MODE_DEPTH);
    EXPECT_EQ(bestMoves, 1);
    EXPECT_EQ(globalSearch.maxDepth, 2);
}
