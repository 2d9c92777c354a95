// The "go", "setoption" and "position" handlers against the engine fields they write.
#include <gtest/gtest.h>

#include <string>

#include "search/EngineTestSupport.h"
#include "uci/Uci.h"

namespace {

// Built on the first call and shared by the tests after that, so option values set in one test are
// still there in the next.
Uci* frontEnd() {
    static Uci* uci = [] {
        testEngine();
        Uci* u = Uci::getInstance();
        u->setOptions({new UciOption("Hash", OPTION_SPIN, "128", "128", 1, 4096, ""),
                       new UciOption("Threads", OPTION_SPIN, "4", "4", 1, 8, ""),
                       new UciOption("Ponder", OPTION_CHECK, "true", "true"),
                       new UciOption("Clear Hash", OPTION_BUTTON, "", "")});
        return u;
    }();
    return uci;
}

// Sets the command and its type directly, bypassing readCommand: blanks are not normalised here,
// and a first word other than "position" runs as setoption.
void run(const std::string& line) {
    Uci* uci = frontEnd();
    uci->setCommand(line);
    std::string word = line.substr(0, line.find(' '));
    uci->setCommandType(word == "position" ? CMD_POSITION : CMD_SETOPTION);
    uci->execute();
}

// Runs a "go" line and ends its search, keeping the fields it wrote.
void go(const std::string& line) {
    CapturedOutput quiet;
    Uci* uci = frontEnd();
    uci->setCommand(line);
    uci->go();
    // Ends searches such as "go infinite" before the caller reads the engine's fields.
    Engine::getInstance()->stopAndWait();
}

}  // namespace

TEST(UciHandlers, GoLineChoosesTheModeAndReadsItsNumbers) {
    Engine* e = testEngine();
    // The order of the fields does not matter. The text taken for "wtime " is "4000 binc 7
    // movestogo 9 winc 3", and the number conversion stops at the first blank.
    go("go btime 50 wtime 4000 binc 7 movestogo 9 winc 3");
    EXPECT_EQ(e->mode, MODE_CLOCK);
    EXPECT_EQ(e->wtime, 4000);
    EXPECT_EQ(e->btime, 50);
    EXPECT_EQ(e->winc, 3);
    EXPECT_EQ(e->binc, 7);
    EXPECT_EQ(e->movestogo, 9);
    EXPECT_FALSE(e->ponder);

    go("go depth 3");
    EXPECT_EQ(e->mode, MODE_DEPTH);
    EXPECT_EQ(e->depth, 3);
    // Fields a branch does not write keep their values.
    EXPECT_EQ(e->wtime, 4000);

    struct Case {
        const char* line;
        int mode;
        bool ponder;
    } cases[] = {
        {"go btime 500", MODE_DEPTH, false},  // no "wtime": depth 1
        {"go", MODE_DEPTH, false},
        {"go infinite", MODE_INFINITE, false},
        {"go ponder", MODE_INFINITE, true},
        {"go ponder wtime 1000 btime 1000", MODE_CLOCK, true},
        {"go movetime 20", MODE_MOVETIME, false},
        {"go movestogo 5", MODE_MOVESTOGO, false},
        {"go searchmoves e2e4", MODE_SEARCHMOVES, false},
    };
    // The mode comes from the first matching substring, with "wtime" tested before the rest, so
    // "go ponder wtime 1000 btime 1000" is a clock search. The ponder flag is looked up separately
    // and can accompany any mode.
    for (const auto& c : cases) {
        go(c.line);
        EXPECT_EQ(e->mode, c.mode) << c.line;
        EXPECT_EQ(e->ponder, c.ponder) << c.line;
    }
    // The loop compared only mode and ponder; the numbers are checked here.
    go("go btime 500");
    EXPECT_EQ(e->depth, 1);
    go("go movetime 20");
    EXPECT_EQ(e->movetime, 20);
}

// The search gets numbers within range, whatever the line held.
TEST(UciHandlers, GoNumbersAreBroughtIntoRange) {
    Engine* e = testEngine();
    go("go depth 500");
    // Read from activeLimits because Uci::go stores the parsed number as it is, and the range is
    // applied when the search is handed over.
    EXPECT_EQ(e->activeLimits().depth, Engine::maxSearchDepth);
    // Four routes into range: a negative becomes 0, an overflowing number saturates at 64 bits and
    // is then lowered to the maximum, text without digits parses as 0, and 10 passes unchanged.
    go("go wtime -5 btime 99999999999999999999 winc abc binc 10");
    EXPECT_EQ(e->activeLimits().wtime, 0);
    EXPECT_EQ(e->activeLimits().btime, Engine::maxClockMs);
    EXPECT_EQ(e->activeLimits().winc, 0);
    EXPECT_EQ(e->activeLimits().binc, 10);
    go("go movetime -20");
    EXPECT_EQ(e->activeLimits().movetime, 0);
}

TEST(UciHandlers, SetOptionMatchesNamesExactlyAndAppliesThem) {
    Engine* e = testEngine();
    Uci* uci = frontEnd();
    run("setoption name Hash value 16");
    EXPECT_EQ(e->hashMb, 16);
    EXPECT_EQ(uci->getOption("Hash").getValue(), "16");
    // Matches no option and no branch of setOption, so both the stored value and the table size
    // stay as they were.
    run("setoption name hash value 64");  // names are case-sensitive
    EXPECT_EQ(e->hashMb, 16);
    run("setoption name Threads value 3");
    EXPECT_EQ(e->threads, 3);
    run("setoption name Ponder value false");
    EXPECT_EQ(uci->getOption("Ponder").getValue(), "false");
    // The line has no "value " token, so the option is given empty text.
    run("setoption name Clear Hash");
    EXPECT_EQ(uci->getOption("Clear Hash").getValue(), "");
    run("setoption name Hash value 1");
    EXPECT_EQ(uci->getOption("Hash").toString(), "option name Hash type spin default 128 min 1 max 4096");
    EXPECT_EQ(uci->findOption("Nope"), -1);
}

TEST(UciHandlers, PositionForms) {
    Engine* e = testEngine();
    // Two half-moves are played, so it is White's turn again.
    run("position startpos moves e2e4 e7e5");
    EXPECT_EQ(e->board.squares[E4], WHITE_PAWN);
    EXPECT_EQ(e->board.squares[E5], BLACK_PAWN);
    EXPECT_EQ(e->board.sideToMove, WHITE);

    run("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4");
    EXPECT_EQ(e->board.squares[E4], WHITE_PAWN);
    EXPECT_EQ(e->board.sideToMove, BLACK);

    // A misspelt form changes nothing.
    std::uint64_t before = e->board.key();
    // Contains neither "position startpos" nor "position fen ", so no branch of the handler runs.
    run("position startpoz");
    EXPECT_EQ(e->board.key(), before);

    // A refused FEN keeps the position, and the moves after it are not played.
    CapturedOutput out;
    run("position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e4e5");
    EXPECT_EQ(e->board.key(), before);
    auto lines = out.lines();
    // Just the refusal is reported; playMoves is skipped once setFen returns false.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("info string ", 0), 0u);
    // Puts the shared engine back on the starting position.
    run("position startpos");
}
