// The hand-over between the main thread and the search thread, in process:
// every search handed over ends in one "bestmove", whenever "stop" or
// "ponderhit" arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "EngineTestSupport.h"
#include "search/Engine.h"
#include "search/Search.h"

namespace {

// Waits for the search handed over last; a hang becomes a failure (the search
// is then stopped so that the test program can go on).
bool endsWithin(Engine* engine, std::chrono::seconds limit) {
    auto done = std::async(std::launch::async, [engine] { engine->waitForSearch(); });
    if (done.wait_for(limit) == std::future_status::ready) return true;
    engine->stop();
    done.wait();
    return false;
}

int countBestMoves(const std::vector<std::string>& lines) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind("bestmove ", 0) == 0;
    return n;
}

class EngineThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = testEngine();
        engine->stopAndWait();
        engine->newGame();
        engine->hashMb = 1;
        engine->createHashTable();
    }
    Engine* engine = nullptr;
};

}  // namespace

TEST_F(EngineThreadTest, StopRightAfterHandOverEndsEachSearchOnce) {
    const int rounds = 200;
    CapturedOutput out;
    for (int i = 0; i < rounds; ++i) {
        engine->mode = MODE_INFINITE;
        engine->startSearch();
        engine->stop();
        ASSERT_TRUE(endsWithin(engine, std::chrono::seconds(30))) << "round " << i;
    }
    EXPECT_EQ(countBestMoves(out.lines()), rounds);
}

TEST_F(EngineThreadTest, NewSearchStopsTheRunningOne) {
    CapturedOutput out;
    for (int i = 0; i < 50; ++i) {
        engine->mode = MODE_INFINITE;
        engine->startSearch();
    }
    engine->stopAndWait();
    EXPECT_EQ(countBestMoves(out.lines()), 50);
}

TEST_F(EngineThreadTest, PonderHitRightAfterHandOverMakesItTimed) {
    CapturedOutput out;
    for (int i = 0; i < 50; ++i) {
        engine->mode = MODE_CLOCK;
        engine->wtime = engine->btime = 200;
        engine->ponder = true;
        engine->startSearch();
        engine->ponderHit();
        ASSERT_TRUE(endsWithin(engine, std::chrono::seconds(30))) << "round " << i;
    }
    EXPECT_EQ(countBestMoves(out.lines()), 50);
}

TEST_F(EngineThreadTest, FinishedPonderSearchWaitsForPonderHit) {
    // A depth-limited ponder search ends by itself but must not answer yet.
    engine->mode = MODE_DEPTH;
    engine->depth = 1;
    engine->ponder = true;
    CapturedOutput out;
    engine->startSearch();
    auto done = std::async(std::launch::async, [this] { engine->waitForSearch(); });
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "answered early";
    engine->ponderHit();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(countBestMoves(out.lines()), 1);
}

TEST_F(EngineThreadTest, GamePositionMayChangeDuringASearch) {
    engine->mode = MODE_INFINITE;
    CapturedOutput out;
    engine->startSearch();
    for (int i = 0; i < 20; ++i) {
        engine->setMoves("e2e4 e7e5 g1f3");
        engine->setMoves("");
    }
    engine->stopAndWait();
    const auto lines = out.lines();
    ASSERT_EQ(countBestMoves(lines), 1);
}
