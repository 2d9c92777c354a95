// Hostile input over the protocol, one table of cases through one check: the
// engine must not crash or hang, must answer "isready" while it searches,
// must end every "go" with exactly one legal "bestmove" (and a legal ponder
// move when it names one), must report nothing on standard error (where the
// sanitizers report), and must hold the expected position afterwards. The
// position is compared through "perft 2" against a count made here.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Perft.h"
#include "board/StartupTables.h"
#include "support/EngineProcess.h"
#include "support/LegalMoves.h"

namespace {

using Ms = EngineProcess::Ms;

const std::string banner = "Kestovar. UCI chess engine by Talvenor. ";
const std::string kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const std::string foolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";

struct Case {
    std::string name;
    std::vector<std::string> lines;  // sent as they are, each with a newline
    int searches;                    // "go" lines among them: "bestmove" lines expected
    std::string searchedIn;          // the position every search runs in, as "position" writes it
    std::string finalPosition;       // the position held at the end, the same way
    bool ends = false;               // the input itself ends the engine ("quit")
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// "startpos [moves ...]" or "fen <fen> [moves ...]", read with the board's own readers.
Board positionOf(const std::string& text) {
    Board board;
    const std::size_t at = text.find(" moves ");
    const std::string moves = at == std::string::npos ? "" : text.substr(at + 7);
    const std::string head = text.substr(0, at);
    if (head == "startpos") {
        EXPECT_EQ(board.playMovesFromStart(moves), "") << text;
    } else {
        EXPECT_EQ(head.rfind("fen ", 0), 0u) << text;
        EXPECT_EQ(board.setFen(head.substr(4)), "") << text;
        EXPECT_EQ(board.playMoves(moves), "") << text;
    }
    return board;
}

// "bestmove X" or "bestmove X ponder Y": X legal here, Y legal after X.
void expectLegalBestMove(const std::string& line, const std::string& position) {
    Board board = positionOf(position);
    std::vector<Move> moves = legalMoves(board);
    const std::string rest = line.substr(9);
    const std::size_t space = rest.find(' ');
    const std::string best = rest.substr(0, space);
    if (moves.empty()) {
        EXPECT_TRUE(best == "(none)" || best == "0000") << line << " with no legal move in " << position;
        return;
    }
    const Move* m = findMove(moves, best);
    ASSERT_NE(m, nullptr) << "illegal " << line << " in " << position;
    if (space == std::string::npos) return;
    ASSERT_EQ(rest.substr(space, 8), " ponder ") << line;
    UndoRecord undo;
    board.makeMove(*m, undo);
    EXPECT_NE(findMove(legalMoves(board), rest.substr(space + 8)), nullptr)
        << "illegal ponder move in " << line << " in " << position;
}

// A legal game of `plies` seeded random moves that never ends in mate or
// stalemate, so that every prefix of it is a game still going.
std::string randomGame(int plies) {
    Board board;
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < plies; ++i) {
        std::vector<Move> moves = legalMoves(board);
        std::shuffle(moves.begin(), moves.end(), random);
        bool played = false;
        for (const Move& m : moves) {
            Board next = board;
            UndoRecord undo;
            next.makeMove(m, undo);
            if (legalMoves(next).empty()) continue;
            board = next;
            text += (text.empty() ? "" : " ") + m.toString();
            played = true;
            break;
        }
        if (!played) break;
    }
    return text;
}

std::string repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

std::vector<Case> cases() {
    initStartupTables();
    const std::string start = "startpos";
    const std::string e4 = "startpos moves e2e4";
    const std::string shuffle = repeat("g1f3 g8f6 f3g1 f6g8 ", 250);
    const std::string game = randomGame(1000);
    const std::string megabyte(1 << 20, 'x');
    std::vector<Case> table = {
        // Numbers: negative, zero, huge (past 32 and 64 bits) and no number at all.
        {"OptionValues",
         {"setoption name Threads value -1", "setoption name Threads value 0",
          "setoption name Threads value 99999999999999999999", "setoption name Threads value abc",
          "setoption name Hash value -1", "setoption name Hash value 0",
          "setoption name Hash value 4294967295", "setoption name Hash value 99999999999999999999",
          "setoption name Hash value abc", "setoption name Hash value", "setoption name Hash", "go depth 2"},
         1,
         start,
         start},
        {"GoDepthValues",
         {"go depth -5", "go depth 0", "go depth 2147483648", "go depth 99999999999999999999", "go depth abc",
          "go depth 99"},
         6,
         start,
         start},
        {"ClockValues",
         {"position startpos moves e2e4", "go wtime -1000 btime -1000", "go wtime 0 btime 0 winc 0 binc 0",
          "go wtime 99999999999999999999 btime 99999999999999999999 winc 99999999999 binc -99999999999",
          "go wtime abc btime abc winc x binc y", "go wtime 2147483648 btime -2147483649"},
         5,
         e4,
         e4},
        {"MoveTimeValues",
         {"go movetime -1", "go movetime 0", "go movetime 99999999999999999999", "go movetime abc"},
         4,
         start,
         start},
        {"MovesToGoValues",
         {"position startpos moves e2e4", "go wtime 1000 btime 1000 movestogo -3",
          "go wtime 1000 btime 1000 movestogo 0", "go wtime 1000 btime 1000 movestogo 2147483648",
          "go wtime 1000 btime 1000 movestogo xyz", "go movestogo -1", "go movestogo 0",
          "go movestogo 99999999999"},
         7,
         e4,
         e4},
        {"PerftValues",
         {"perft -1", "perft 0", "perft 2147483648", "perft 99999999999999999999", "perft abc", "perft"},
         0,
         start,
         start},

        // "go" with each keyword, bare keywords, and none.
        {"GoKeywords",
         {"go", "go infinite", "go ponder", "go ponder wtime 100 btime 100", "ponderhit",
          "go searchmoves e2e4 d2d4", "go movestogo 10", "go winc 10 binc 10", "go btime 100", "go depth",
          "go movetime", "go wtime", "go nonsense", "go depth 1 ponder", "go infinite"},
         14,
         start,
         start},
        {"PonderHitOnATimedPonderSearch",
         {"position startpos moves e2e4", "go ponder wtime 500 btime 500 winc 10 binc 10", "ponderhit"},
         1,
         e4,
         e4},

        // Lines of a megabyte, bytes above 127 and NUL bytes.
        {"MegabyteLines",
         {"position startpos moves " + repeat("e2e4 ", 200000), megabyte, "go depth 1 " + megabyte,
          "position fen " + megabyte, std::string(1 << 20, ' '), "setoption name " + megabyte + " value 1",
          "go depth 1"},
         2,
         e4,
         e4},
        {"BytesAbove127",
         {"\xff\xfe\x80", "go depth 1\xc3\xa9", "position startpos moves e2e4\x80",
          "setoption name Hash\xff value 8", "position fen \xe2\x99\x94 w - - 0 1", "go \xff depth 1"},
         2,
         start,
         start},
        {"NulBytes",
         {std::string("isready\0garbage", 15), std::string("go depth 1\0 depth 9", 19),
          std::string("position startpos moves e2e4\0e7e5", 33), std::string("\0", 1), "go depth 1"},
         2,
         start,
         start},

        // Long games.
        {"ThousandRepeatingMoves", {"position startpos moves " + shuffle, "go depth 3"}, 1, start, start},
        {"ThousandMoveGame",
         {"position startpos moves " + game, "go depth 2"},
         1,
         "startpos moves " + game,
         "startpos moves " + game},

        // Bad FENs leave the position as it was, moves after them included.
        {"BadFens",
         {"position startpos moves d2d4", "position fen", "position fen ", "position fen garbage",
          "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "position fen 4k3/8/8/8/8/8/8/4KK2 w - - 0 1",
          "position fen 4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
          "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
          "position fen 4k3/pppppppp/p7/8/8/8/8/4K3 b - - 0 1",
          "position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e7e5", "position fen garbage moves e7e5",
          "position fen moves e7e5", "position", "position startpo", "go depth 1"},
         1,
         "startpos moves d2d4",
         "startpos moves d2d4"},
        // Odd but readable FENs: rights and en passant without the pieces, wild counters.
        {"OddFenRightsAndHugeCounters",
         {"position fen 4k3/8/8/8/8/8/8/4K3 w KQkq e3 99999 99999", "go depth 3"},
         1,
         "fen 4k3/8/8/8/8/8/8/4K3 w KQkq e3 99999 99999",
         "fen 4k3/8/8/8/8/8/8/4K3 w KQkq e3 99999 99999"},
        {"OddFenNegativeCounters",
         {"position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - -5 -7", "go depth 3"},
         1,
         "fen 4k3/8/8/8/8/8/8/R3K2R w KQ - -5 -7",
         "fen 4k3/8/8/8/8/8/8/R3K2R w KQ - -5 -7"},
        {"MatedPosition",
         {"position fen " + foolsMate, "go depth 3", "go infinite"},
         2,
         "fen " + foolsMate,
         "fen " + foolsMate},

        // Bad moves: the list stops at the first one, the moves before it stay.
        {"BadMoves",
         {"position startpos moves e2e5", "position startpos moves e2", "position startpos moves e7e5",
          "position startpos moves a1a1", "position startpos moves i2i4", "position startpos moves e2e4q",
          "position startpos moves e1g1", "position startpos moves e2e4 e7e5 e1g1",
          "position startpos moves e2e4 e7e5 g1f3 zzzz d2d4", "position fen " + kiwipete + " moves e1g1 e8e1",
          "go depth 2"},
         1,
         "fen " + kiwipete + " moves e1g1",
         "fen " + kiwipete + " moves e1g1"},
    };

    // Every command word in the middle of an analysis, which the final
    // "stop" of the check (or the word itself) ends.
    struct MidSearch {
        std::string name;
        std::string line;
        int searches;
        std::string finalPosition;
    } words[] = {
        {"None", "none", 1, e4},
        {"Uci", "uci", 1, e4},
        {"UciNewGame", "ucinewgame", 1, start},
        {"IsReady", "isready", 1, e4},
        {"Position", "position fen " + kiwipete, 1, "fen " + kiwipete},
        {"SetOptionHash", "setoption name Hash value 2", 1, e4},
        {"SetOptionClearHash", "setoption name Clear Hash", 1, e4},
        {"Go", "go depth 1", 2, e4},
        {"Stop", "stop", 1, e4},
        {"Perft", "perft 2", 1, e4},
        {"PonderHit", "ponderhit", 1, e4},
        {"Test", "test", 1, e4},
        {"TestEval", "test eval", 1, e4},
        {"Unknown", "unknow", 1, e4},
    };
    for (const MidSearch& w : words)
        table.push_back({"MidSearch" + w.name,
                         {"position startpos moves e2e4", "go infinite", w.line},
                         w.searches,
                         e4,
                         w.finalPosition});
    table.push_back(
        {"MidSearchQuit", {"position startpos moves e2e4", "go infinite", "quit"}, 1, e4, e4, true});
    table.push_back({"MidSearchEndOfInput", {"go depth 99"}, 1, start, start, true});
    return table;
}

class HostileInput : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() { initStartupTables(); }
};

TEST_P(HostileInput, EngineStaysSoundAndKeepsItsPosition) {
    const Case& c = GetParam();
    EngineProcess engine;
    std::vector<std::string> out;
    ASSERT_TRUE(engine.waitForLine(banner, Ms(10000), &out));
    // A writer of its own, so that a long echo of a long line cannot fill
    // both pipes while this thread waits to write.
    bool written = true;
    std::thread writer([&] {
        for (const std::string& line : c.lines) written = engine.sendRaw(line + "\n") && written;
        // While the last search may still run.
        if (!c.ends) written = engine.send("isready") && written;
    });

    std::int64_t nodeCount = -1;
    if (!c.ends) {
        const bool ready = engine.waitForLine("readyok", Ms(20000), &out).has_value();
        writer.join();
        ASSERT_TRUE(ready) << "no readyok";
        ASSERT_TRUE(written);
        engine.send("stop");
        engine.send("perft 2");
        std::optional<std::string> count = engine.waitForLine("Node count: ", Ms(60000), &out);
        ASSERT_TRUE(count) << "no perft count";
        nodeCount = std::stoll(count->substr(12));
        engine.send("quit");
    } else {
        writer.join();
        ASSERT_TRUE(written);
    }
    engine.closeInput();
    for (const std::string& line : engine.readAll(Ms(30000))) out.push_back(line);
    const std::optional<int> status = engine.waitExit(Ms(10000));
    ASSERT_TRUE(status) << "the engine did not end";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(engine.errorOutput(), "");

    int bestMoves = 0;
    for (const std::string& line : out) {
        if (line.rfind("bestmove", 0) != 0) continue;
        ++bestMoves;
        expectLegalBestMove(line, c.searchedIn);
    }
    EXPECT_EQ(bestMoves, c.searches);
    if (nodeCount >= 0) {
        Board expected = positionOf(c.finalPosition);
        EXPECT_EQ(nodeCount, static_cast<std::int64_t>(perft(expected, 2)))
            << "the engine holds another position than " << c.finalPosition.substr(0, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocol, HostileInput, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// In this position the quiescence ordering of the root moves alone visits
// about 5.6 million nodes, while iteration 1 on any order needs well under
// half a million: a "stop" that waited for the ordering would keep a short
// clock waiting for seconds.
TEST(HostileStop, StopCutsTheRootOrderingOfATacticalPosition) {
    const std::string position = "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/RPPPBBPP/1R3K2 w kq - 0 1";
    initStartupTables();
    EngineProcess engine;
    ASSERT_TRUE(engine.waitForLine(banner, Ms(10000)));
    engine.sendRaw("position " + position + "\ngo infinite\nstop\n");
    std::vector<std::string> seen;
    std::optional<std::string> best = engine.waitForLine("bestmove ", Ms(60000), &seen);
    ASSERT_TRUE(best);
    expectLegalBestMove(*best, position);
    // A report comes only from a completed first iteration, which a prompt
    // stop does not wait for.
    for (const std::string& line : seen) {
        if (line.rfind("info nodes ", 0) == 0) {
            EXPECT_LT(std::stoll(line.substr(11)), 1500000) << "the stop waited for the whole root ordering";
        }
    }
    engine.send("quit");
    EXPECT_EQ(engine.waitExit(Ms(10000)), 0);
}

}  // namespace
