// The search driver seen from outside: the reduction tables, the rules that
// end the iterative deepening, and the window of a search that keeps failing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchTestSupport.h"
#include "search/Search.h"

using namespace searchtest;

TEST(Reductions, GrowWithTheLogarithmsOfDepthAndMoveNumber) {
    initReductions();
    // For each depth, the first move numbers at which the reduction reaches 1, 2, 3 ...
    struct Row {
        int depth;
        std::vector<int> pvSteps;
        std::vector<int> nonPvSteps;
    };
    const Row rows[] = {
        {3, {16}, {7, 39}},
        {4, {9}, {5, 18}},
        {6, {6, 29}, {4, 10, 29}},
        {10, {4, 14, 50}, {3, 6, 14, 33}},
        {20, {3, 8, 21, 55}, {2, 4, 8, 15, 29, 55}},
        {40, {3, 6, 12, 26, 59}, {2, 3, 6, 9, 16, 26, 45}},
        {80, {2, 4, 8, 16, 31, 61}, {2, 3, 4, 7, 10, 16, 25, 39, 61}},
    };
    auto steps = [](const int(&table)[81][64], int depth) {
        std::vector<int> result;
        for (int m = 1; m < 64; ++m)
            if (table[depth][m] > table[depth][m - 1]) result.push_back(m);
        return result;
    };
    for (const Row& row : rows) {
        EXPECT_EQ(steps(pvReduction, row.depth), row.pvSteps) << "depth " << row.depth;
        EXPECT_EQ(steps(nonPvReduction, row.depth), row.nonPvSteps) << "depth " << row.depth;
    }
    for (int i = 0; i < 64; ++i) {
        for (int edge : {0, 1}) {
            EXPECT_EQ(pvReduction[edge][i], 0);
            EXPECT_EQ(nonPvReduction[edge][i], 0);
            if (i <= 80) {
                EXPECT_EQ(pvReduction[i][edge], 0);
                EXPECT_EQ(nonPvReduction[i][edge], 0);
            }
        }
    }
    EXPECT_EQ(pvReduction[80][63], 6);
    EXPECT_EQ(nonPvReduction[80][63], 9);
}

namespace {

class Driver : public EngineSearchTest {};

// The depth of the closing report: the last iteration the search started.
int lastDepth(const SearchResult& r) {
    const auto line = r.finalScoreLine();
    return line ? std::stoi(field(*line, "depth")) : -1;
}

}  // namespace

TEST_F(Driver, TimedSearchEndsEarlyOnlyWhenTheRulesSaySo) {
    // A clock of ten minutes gives a budget of many seconds, so time never ends these.
    const std::string clock = "go wtime 600000 btime 600000";
    struct Case {
        const char* what;
        const char* fen;
        const char* go;
        int depth;
    };
    const Case cases[] = {
        // One legal move (a4a5): the sixth iteration is the last of a timed search.
        {"single move, timed", "8/8/8/8/P7/1q6/8/K6k w - - 0 1", "", 6},
        {"single move, fixed depth", "8/8/8/8/P7/1q6/8/K6k w - - 0 1", "go depth 9", 9},
        // Mate scores at iterations 4, 5 and 6.
        {"mate, timed", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "", 6},
        {"mate, fixed depth", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 8", 8},
    };
    for (const Case& c : cases) {
        for (bool flipped : {false, true}) {
            const std::string fen = flipped ? flipFen(c.fen) : c.fen;
            SCOPED_TRACE(std::string(c.what) + ": " + fen);
            const SearchResult r = search(fen, *c.go ? c.go : clock);
            ASSERT_TRUE(r.answered);
            EXPECT_EQ(lastDepth(r), c.depth);
            Board board = boardFrom(fen);
            EXPECT_TRUE(isLegalMove(board, r.best)) << r.best;
        }
    }
}

// Budgets of a few milliseconds, below the 10 ms reserve of the soft deadline:
// the first iteration still runs to its end within the clock and finds the
// one good move.
TEST_F(Driver, ShortClocksGetASearchedMove) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
    } cases[] = {
        {"mate in one, the queen attacked by a pawn", "6k1/5ppp/8/2p5/3Q4/8/P5PP/6K1 w - - 0 1", "d4d8"},
        {"back-rank mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8"},
        {"a free queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5"},
        {"the queen attacked by a pawn, one way out", "4k3/8/8/8/8/8/Pp6/QN2K3 w - - 0 1", "a1b2"},
    };
    const char* gos[] = {"go wtime 20 btime 20", "go wtime 60 btime 60", "go wtime 150 btime 150",
                         "go wtime 330 btime 330", "go movetime 5"};
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            const std::string fen = flipped ? flipFen(c.fen) : c.fen;
            const std::string move = flipped ? flipMove(c.move) : c.move;
            for (const char* go : gos) {
                SCOPED_TRACE(std::string(c.what) + ": " + fen + " / " + go);
                const SearchResult r = search(fen, go);
                ASSERT_TRUE(r.answered);
                EXPECT_EQ(r.best, move);
                // Searched: the closing report names the move it plays.
                const auto line = r.finalScoreLine();
                ASSERT_TRUE(line);
                EXPECT_EQ(pvOf(*line).at(0), r.best);
            }
        }
    }
}

// The first search of a run has no limits yet to keep: "go movestogo" and
// "go searchmoves" then answer as a plain "go" does, with the first iteration.
TEST(DriverFirstSearch, WithoutLimitsToKeepAnswersTheFirstIteration) {
    for (const char* go : {"go movestogo 30", "go searchmoves e2e4", "go searchmoves g1f3 depth 3"}) {
        SCOPED_TRACE(go);
        EngineProcess engine;
        startEngine(engine);
        engine.send("position startpos");
        engine.send(go);
        const SearchResult r = readSearch(engine);
        ASSERT_TRUE(r.answered);
        const auto line = r.finalScoreLine();
        ASSERT_TRUE(line);
        EXPECT_EQ(pvOf(*line).at(0), r.best);
        EXPECT_LE(std::stoi(field(*line, "depth")), 2) << *line;
        Board board = boardFrom(startFen.data());
        EXPECT_TRUE(isLegalMove(board, r.best)) << r.best;
        quitEngine(engine);
    }
}

TEST_F(Driver, AspirationFailuresWidenTheWindowUntilTheValueFits) {
    // A mate that the later iterations find at scores far above their windows:
    // each fails high again and again, and every iteration still ends inside
    // its window, with an exact value.
    const std::string fen = "rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - 6 11";
    const SearchResult r = search(fen, "go depth 10");
    ASSERT_TRUE(r.answered);
    std::vector<std::string> lines = r.scoreLines();
    ASSERT_FALSE(lines.empty());
    lines.pop_back();  // the closing report repeats the last value
    int bounds = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool bound = lines[i].find("bound") != std::string::npos;
        bounds += bound;
        const bool lastOfItsDepth =
            i + 1 == lines.size() || field(lines[i + 1], "depth") != field(lines[i], "depth");
        if (lastOfItsDepth) {
            EXPECT_FALSE(bound) << lines[i];
        }
    }
    EXPECT_GT(bounds, 1) << "the window never failed";
    EXPECT_EQ(lastDepth(r), 10);
    Board board = boardFrom(fen);
    EXPECT_TRUE(isLegalMove(board, r.best)) << r.best;
}
