// The "perft" command over the protocol: its lines, its refusals, and
// published counts that must not depend on what an earlier search left in
// the killer and history tables.
#include <cctype>

#include "search/PerftSupport.h"

using namespace perfttest;

namespace {

// Feeds the input, closes it and returns everything after the banner.
std::vector<std::string> transcript(const std::string& input) {
    EngineProcess engine;
    engine.sendRaw(input);
    engine.closeInput();
    std::vector<std::string> lines = engine.readAll(EngineProcess::Ms(60000));
    EXPECT_EQ(engine.waitExit(), 0);
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// "Time: " and a number of milliseconds.
bool isTimeLine(const std::string& line) {
    const std::string label = "Time: ";
    if (line.rfind(label, 0) != 0 || line.size() == label.size()) return false;
    for (size_t i = label.size(); i < line.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    return true;
}

}  // namespace

TEST(PerftCommand, LinesByteForByte) {
    const std::vector<std::string> lines = transcript("perft 1\nperft 0\nperft 2\nquit\n");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "info Executing perft...");
    EXPECT_EQ(lines[1], "Node count: 20");
    EXPECT_TRUE(isTimeLine(lines[2])) << lines[2];
    EXPECT_EQ(lines[3], "info Finished perft: 20");
    // Depth 0: the count 1, without the two lines of the top level.
    EXPECT_EQ(lines[4], "info Executing perft...");
    EXPECT_EQ(lines[5], "info Finished perft: 1");
    EXPECT_EQ(lines[6], "info Executing perft...");
    EXPECT_EQ(lines[7], "Node count: 400");
    EXPECT_TRUE(isTimeLine(lines[8])) << lines[8];
    EXPECT_EQ(lines[9], "info Finished perft: 400");
}

TEST(PerftCommand, RefusedDepthsPrintOneLineAndCountNothing) {
    const std::vector<std::string> lines =
        transcript("perft -1\nperft 31\nperft -2147483648\nisready\nquit\n");
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i].rfind("info string ", 0), 0u) << lines[i];
    EXPECT_EQ(lines[3], "readyok");
}

TEST(PerftCommand, MatedAtTheTopCountsNothing) {
    const std::vector<std::string> lines =
        transcript("position startpos moves f2f3 e7e5 g2g4 d8h4\nperft 1\nperft 3\nquit\n");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Node count: 0");
    EXPECT_EQ(lines[3], "info Finished perft: 0");
    EXPECT_EQ(lines[7], "info Finished perft: 0");
}

TEST(PerftCommand, PublishedCountsAfterNewGameAndAfterASearch) {
    checkCounts(
        {
            {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
            {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
            {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
            // White is in check: the top level goes through the evasion stages.
            {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
            {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
            {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
        },
        8);
}
