// The front end driven as an interface drives it: lines in, lines out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/StartupTables.h"
#include "support/EngineProcess.h"
#include "support/LegalMoves.h"

namespace {

const std::string banner = "Kestovar. UCI chess engine by Talvenor. ";

std::string threadsDefault() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return std::to_string(n < 1 ? 1 : (n > 8 ? 8 : n));
}

// Feeds the input, closes it, and returns everything after the banner.
std::vector<std::string> transcript(const std::string& input, int* exitStatus = nullptr) {
    EngineProcess engine;
    engine.sendRaw(input);
    engine.closeInput();
    std::vector<std::string> lines = engine.readAll();
    auto status = engine.waitExit();
    if (exitStatus) *exitStatus = status ? *status : -1;
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
        EXPECT_EQ(lines.front(), banner);
        lines.erase(lines.begin());
    }
    return lines;
}

}  // namespace

TEST(UciProtocol, UciReplyIsSevenLinesByteForByte) {
    std::vector<std::string> expected = {
        "id name Kestovar 3.1.7 VX",
        "id author Talvenor",
        "option name Hash type spin default 128 min 1 max 4096",
        "option name Threads type spin default " + threadsDefault() + " min 1 max 8",
        "option name Ponder type check default true",
        "option name Clear Hash type button ",
        "uciok",
    };
    EXPECT_EQ(transcript("uci\nquit\n"), expected);
}

TEST(UciProtocol, LinesAreClassifiedByTheirExactFirstWord) {
    struct Case {
        std::string input;
        std::vector<std::string> output;
    } cases[] = {
        // Blank lines get no answer; spaces and tabs separate words anywhere.
        {"\n", {}},
        {"\r\n", {}},
        {" \t  \t\n", {}},
        {"  isready\n", {"readyok"}},
        {"\tisready \t\r\n", {"readyok"}},
        {"isready\r\r\n", {"Unknown command(isready\r). "}},  // only the CR that ends the line goes
        {"is\rready\r\n", {"Unknown command(is\rready). "}},
        {"Quit\n", {"Unknown command(Quit). "}},
        {"unknow\n", {"Unknown command(unknow). "}},
        {"\thello\t\tthere \n", {"Unknown command(hello there). "}},
        {"hello   there  world\n", {"Unknown command(hello there world). "}},
        {"none of this\n", {}},
        {"isready\nquit now\nisready\n", {"readyok"}},
        {"isready", {"readyok"}},  // a last line without newline still runs, once
        {"", {}},
    };
    for (const auto& c : cases) {
        int status = -1;
        EXPECT_EQ(transcript(c.input, &status), c.output) << c.input;
        EXPECT_EQ(status, 0) << c.input;
    }
}

// Tabs between the words of a real command: the position is read (White's
// only legal move there is Kxg2) and the search runs to its answer.
TEST(UciProtocol, TabsSeparateTheWordsOfACommand) {
    const EngineProcess::Ms timeout(30000);
    EngineProcess engine;
    ASSERT_TRUE(engine.readLine(timeout));
    engine.sendRaw("position\tfen 7k/8/8/8/8/8/6q1/7K  w\t- - 0 1\ngo\tdepth\t2 \t\n");
    const auto best = engine.waitForLine("bestmove ", timeout);
    ASSERT_TRUE(best);
    EXPECT_EQ(*best, "bestmove h1g2");
    engine.send("quit");
    EXPECT_EQ(engine.waitExit(timeout), 0);
}

// A client that ends its lines with CR LF: every command is recognised, every
// move is played, and the answer is a move for the right side.
TEST(UciProtocol, CrLfLinesWorkThroughout) {
    const EngineProcess::Ms timeout(30000);
    EngineProcess engine;
    ASSERT_TRUE(engine.readLine(timeout));
    engine.sendRaw("uci\r\nisready\r\nposition startpos moves e2e4 e7e5 g1f3\r\ngo infinite\r\n");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.waitForLine("uciok", timeout, &seen));
    ASSERT_TRUE(engine.waitForLine("readyok", timeout, &seen));
    engine.sendRaw("stop\r\n");
    const auto best = engine.waitForLine("bestmove ", timeout, &seen);
    ASSERT_TRUE(best);
    engine.sendRaw("quit\r\n");  // the input stays open: only the command can end the engine
    EXPECT_EQ(engine.waitExit(timeout), 0);
    for (const std::string& line : engine.readAll(timeout)) seen.push_back(line);
    for (const std::string& line : seen) EXPECT_EQ(line.find("Unknown command"), std::string::npos) << line;

    initStartupTables();
    Board board;
    ASSERT_EQ(board.playMovesFromStart("e2e4 e7e5 g1f3"), "");
    const std::string move = best->substr(9, best->find(' ', 9) - 9);
    EXPECT_TRUE(findMove(legalMoves(board), move)) << *best << " is no move of Black's";
}

TEST(UciProtocol, CommandLineArgument) {
    const std::vector<std::string> usage = {banner, " Usage: ", ">kestovar<enter> --> Enter in UCI mode ",
                                            ">kestovar bench<enter> --> Runs a benchmark"};
    for (const auto& args : std::vector<std::vector<std::string>>{{"help"}, {"help", "bench"}}) {
        EngineProcess engine(args);
        EXPECT_EQ(engine.readAll(), usage);
        EXPECT_EQ(engine.waitExit(), 0);
    }
    // Contains "bench" but names neither the benchmark nor the evaluation: banner only.
    EngineProcess engine({"xbench"});
    EXPECT_EQ(engine.readAll(), std::vector<std::string>{banner});
    EXPECT_EQ(engine.waitExit(), 0);
}

TEST(UciProtocol, VeryLongLineIsAnsweredAndTheLoopGoesOn) {
    std::string longLine(1 << 20, 'x');
    auto lines = transcript(longLine + "\nisready\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), std::string("Unknown command(). ").size() + longLine.size());
    EXPECT_EQ(lines[1], "readyok");
}
