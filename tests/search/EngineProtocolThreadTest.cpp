// The two-thread engine driven over its protocol, with commands arriving in
// the middle of searches: every "go" gets exactly one "bestmove", nothing is
// lost or answered twice, and the engine always exits cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SearchTestSupport.h"
#include "support/EngineProcess.h"

namespace {

using Ms = EngineProcess::Ms;

// Generous: only a hang may exceed these.
const Ms replyTimeout(30000);

bool isBestMove(const std::string& line) { return line.rfind("bestmove ", 0) == 0; }

int countBestMoves(const std::vector<std::string>& lines) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), isBestMove));
}

std::string moveOf(const std::string& bestMoveLine) {
    const std::string rest = bestMoveLine.substr(9);
    return rest.substr(0, rest.find(' '));
}

const std::set<std::string> startMoves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                          "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                          "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

// Starts the engine and reads its banner.
class Protocol : public ::testing::Test {
  protected:
    void SetUp() override {
        auto banner = engine.readLine(replyTimeout);
        ASSERT_TRUE(banner);
        engine.send("setoption name Hash value 1");
    }
    // Reads up to and including "readyok"; everything read goes to `seen`.
    void sync(std::vector<std::string>& seen) {
        engine.send("isready");
        ASSERT_TRUE(engine.waitForLine("readyok", replyTimeout, &seen)) << "no readyok";
    }
    // Quits and checks the exit; returns the lines written on the way out.
    std::vector<std::string> quit() {
        engine.send("quit");
        std::vector<std::string> rest = engine.readAll(replyTimeout);
        auto status = engine.waitExit(replyTimeout);
        EXPECT_TRUE(status);
        if (status) {
            EXPECT_EQ(*status, 0) << engine.errorOutput();
        }
        return rest;
    }
    EngineProcess engine;
};

}  // namespace

TEST_F(Protocol, EveryInfiniteSearchStoppedAtOnceAnswersOnce) {
    const int rounds = 500;
    std::string input;
    for (int i = 0; i < rounds; ++i) input += "go infinite\nstop\n";
    engine.sendRaw(input);
    std::vector<std::string> seen = quit();
    EXPECT_EQ(countBestMoves(seen), rounds);
    for (const std::string& line : seen) {
        if (isBestMove(line)) {
            EXPECT_EQ(startMoves.count(moveOf(line)), 1u) << line;
        }
    }
}

TEST_F(Protocol, EachRoundAnswersBeforeTheNextStarts) {
    for (int i = 0; i < 50; ++i) {
        engine.send("go infinite");
        engine.send("stop");
        std::vector<std::string> seen;
        ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout, &seen)) << "round " << i;
        sync(seen);
        ASSERT_EQ(countBestMoves(seen), 1) << "round " << i;
    }
    EXPECT_EQ(countBestMoves(quit()), 0);
}

TEST_F(Protocol, PonderHitTurnsPonderingIntoATimedSearch) {
    const char* ponders[] = {"go ponder wtime 300 btime 300", "go ponder"};
    for (const char* go : ponders) {
        SCOPED_TRACE(go);
        // Right after "go": the hit acts on the search even before it has started.
        engine.send(go);
        engine.send("ponderhit");
        std::vector<std::string> seen;
        ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout, &seen));
        sync(seen);
        EXPECT_EQ(countBestMoves(seen), 1);
    }

    // Pondering answers only after the hit.
    engine.send("go ponder wtime 300 btime 300");
    std::vector<std::string> seen;
    sync(seen);
    EXPECT_EQ(countBestMoves(seen), 0);
    engine.send("ponderhit");
    ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout, &seen));
    EXPECT_EQ(countBestMoves(quit()), 0);
}

TEST_F(Protocol, IsReadyIsAnsweredDuringASearch) {
    engine.send("go infinite");
    std::vector<std::string> seen;
    sync(seen);
    EXPECT_EQ(countBestMoves(seen), 0);
    engine.send("stop");
    ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout));
    quit();
}

TEST_F(Protocol, StopWhileIdlePrintsNothing) {
    engine.send("stop");
    engine.send("ponderhit");
    engine.send("isready");
    auto line = engine.readLine(replyTimeout);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "readyok");
    EXPECT_TRUE(quit().empty());
}

TEST_F(Protocol, QuitOrEndOfInputDuringASearchAnswersAndExits) {
    struct Case {
        const char* go;
        bool closeInput;
    } cases[] = {{"go infinite", false},
                 {"go wtime 100000 btime 100000", false},
                 {"go infinite", true},
                 {"go ponder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        EngineProcess process;
        ASSERT_TRUE(process.readLine(replyTimeout));
        process.send("setoption name Hash value 1");
        process.send(c.go);
        if (c.closeInput)
            process.closeInput();
        else
            process.send("quit");
        const std::vector<std::string> rest = process.readAll(replyTimeout);
        EXPECT_EQ(countBestMoves(rest), 1);
        auto status = process.waitExit(replyTimeout);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0) << process.errorOutput();
    }
}

TEST_F(Protocol, CommandsThatNeedTheEngineIdleStopTheSearchFirst) {
    const char* commands[] = {"setoption name Hash value 64",
                              "setoption name Clear Hash",
                              "ucinewgame",
                              "go depth 1",
                              "perft 1",
                              "test eval"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        engine.send("position startpos");
        engine.send("go infinite");
        engine.send(command);
        std::vector<std::string> seen;
        ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout, &seen));
        // The search's answer comes before anything the command prints.
        EXPECT_EQ(seen.back().rfind("bestmove ", 0), 0u);
        for (size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i].rfind("info", 0), 0u) << seen[i];
        // "go" answers for the search it stopped and then for its own.
        const int expected = std::string(command).rfind("go ", 0) == 0 ? 2 : 1;
        while (countBestMoves(seen) < expected)
            ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout, &seen));
        sync(seen);
        EXPECT_EQ(countBestMoves(seen), expected);
    }
    // The table rebuilt during the search still serves the next one.
    engine.send("go depth 4");
    ASSERT_TRUE(engine.waitForLine("bestmove ", replyTimeout));
    EXPECT_EQ(countBestMoves(quit()), 0);
}

// Positions full of queens, where one quiescence search of the root takes
// seconds to minutes: a stop or a short clock must still answer at once, with
// a legal move.
TEST_F(Protocol, QueenFilledPositionsAnswerAtOnce) {
    using Clock = std::chrono::steady_clock;
    const char* fens[] = {"rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1",
                          "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ b - - 0 1"};
    struct Go {
        const char* go;
        Ms stopAfter;  // 0: no stop sent
    } gos[] = {{"go infinite", Ms(500)},
               {"go wtime 300 btime 300", Ms(0)},
               {"go wtime 100 btime 100", Ms(0)},
               {"go wtime 5000 btime 5000 winc 100 binc 100", Ms(500)}};
    // Seconds of slack for a loaded machine and the sanitizers; the fault was
    // no answer after 20 s.
    const Ms bound(3000);
    for (const char* fen : fens) {
        for (const Go& g : gos) {
            SCOPED_TRACE(std::string(fen) + " / " + g.go);
            engine.send(std::string("position fen ") + fen);
            std::vector<std::string> seen;
            sync(seen);
            const Clock::time_point start = Clock::now();
            engine.send(g.go);
            if (g.stopAfter.count() > 0) {
                std::this_thread::sleep_for(g.stopAfter);
                engine.send("stop");
            }
            const auto best = engine.waitForLine("bestmove ", replyTimeout, &seen);
            ASSERT_TRUE(best);
            EXPECT_LT(Clock::now() - start, g.stopAfter + bound);
            Board board = searchtest::boardFrom(fen);
            EXPECT_TRUE(searchtest::isLegalMove(board, moveOf(*best))) << *best;
        }
    }
    quit();
}

TEST_F(Protocol, PositionDuringASearchChangesOnlyTheGameBoard) {
    engine.send("position startpos");
    engine.send("go infinite");
    // White's only legal move here is Kxg2.
    engine.send("position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1");
    engine.send("stop");
    auto first = engine.waitForLine("bestmove ", replyTimeout);
    ASSERT_TRUE(first);
    EXPECT_EQ(startMoves.count(moveOf(*first)), 1u) << *first;

    engine.send("go depth 2");
    auto second = engine.waitForLine("bestmove ", replyTimeout);
    ASSERT_TRUE(second);
    EXPECT_EQ(moveOf(*second), "h1g2");
    quit();
}
