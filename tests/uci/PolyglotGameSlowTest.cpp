// A whole game through a client nobody here wrote: Debian's polyglot adapter
// runs the engine as a UCI engine and is driven in xboard's protocol, the way
// an xboard interface drives it. The test plays Black with seeded random legal
// moves; every move the engine sends must be legal, the game must reach its
// end or the move limit, and no step may hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Move.h"
#include "board/StartupTables.h"
#include "common/Types.h"
#include "support/EngineProcess.h"
#include "support/LegalMoves.h"

namespace {

namespace fs = std::filesystem;
using Ms = EngineProcess::Ms;

constexpr int engineMoveLimit = 60;
// Generous: the engine gets about a quarter second a move; this only turns
// a hang into a failure on a loaded machine.
const Ms moveTimeout(60000);

std::optional<std::string> findPolyglot() {
    std::vector<std::string> dirs = {"/usr/games", "/usr/bin"};
    if (const char* path = std::getenv("PATH")) {
        std::string p = path;
        for (std::size_t start = 0, end; start <= p.size(); start = end + 1) {
            end = p.find(':', start);
            if (end == std::string::npos) end = p.size();
            dirs.push_back(p.substr(start, end - start));
        }
    }
    for (const std::string& dir : dirs) {
        const std::string candidate = dir + "/polyglot";
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A scratch folder for the adapter's settings and log, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kestovar-polyglot-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

class PolyglotGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { initStartupTables(); }

    // Everything the adapter said, for the failure message.
    std::vector<std::string> transcript;
    fs::path logFile;

    std::string context() const {
        std::string text = "adapter output (last lines):\n";
        const std::size_t from = transcript.size() > 40 ? transcript.size() - 40 : 0;
        for (std::size_t i = from; i < transcript.size(); ++i) text += "  " + transcript[i] + "\n";
        std::ifstream log(logFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        text += "adapter log (last lines):\n";
        for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
            text += "  " + lines[i] + "\n";
        return text;
    }

    // Reads until a line satisfies `done`; fails on an error report or a timeout.
    template <typename Done>
    std::optional<std::string> readUntil(EngineProcess& adapter, Done done, Ms timeout) {
        for (;;) {
            std::optional<std::string> line = adapter.readLine(timeout);
            if (!line) {
                ADD_FAILURE() << "no answer within " << timeout.count() << " ms\n" << context();
                return std::nullopt;
            }
            transcript.push_back(*line);
            if (line->rfind("Illegal move", 0) == 0 || line->rfind("Error", 0) == 0 ||
                line->rfind("tellusererror", 0) == 0) {
                ADD_FAILURE() << "the adapter reports: " << *line << "\n" << context();
                return std::nullopt;
            }
            if (done(*line)) return line;
        }
    }
};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool isResult(const std::string& line) {
    return line.rfind("1-0", 0) == 0 || line.rfind("0-1", 0) == 0 || line.rfind("1/2-1/2", 0) == 0;
}

}  // namespace

TEST_F(PolyglotGame, EnginePlaysALegalGameThroughTheXboardAdapter) {
    const std::optional<std::string> polyglot = findPolyglot();
    if (!polyglot) GTEST_SKIP() << "polyglot is not installed";

    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path engine = fs::absolute(KESTOVAR_BINARY);
    const fs::path ini = dir.path / "kestovar.ini";
    logFile = dir.path / "polyglot.log";
    {
        std::ofstream out(ini);
        out << "[PolyGlot]\n"
            << "EngineDir = " << engine.parent_path().string() << "\n"
            << "EngineCommand = " << engine.string() << "\n"
            << "Book = false\n"
            << "Resign = false\n"
            << "[Engine]\n"
            << "Hash = 16\n";
    }

    // The log is asked for on the command line: set in the settings file it
    // would first be opened under its default name in the working directory.
    EngineProcess adapter({ini.string(), "-lf", logFile.string(), "-log", "true"}, *polyglot);
    adapter.send("xboard");
    adapter.send("protover 2");
    ASSERT_TRUE(readUntil(
        adapter, [](const std::string& l) { return l == "feature done=1"; }, moveTimeout));
    adapter.send("new");
    adapter.send("level 40 0:15 0");
    adapter.send("post");
    adapter.send("ping 1");
    ASSERT_TRUE(readUntil(
        adapter, [](const std::string& l) { return l == "pong 1"; }, moveTimeout));

    Board board;
    board.setStartPosition();
    std::mt19937 random(20240611);
    std::string game;
    bool ended = false;

    adapter.send("time 1500");
    adapter.send("otim 1500");
    adapter.send("go");
    for (int moveNumber = 1; moveNumber <= engineMoveLimit && !ended; ++moveNumber) {
        std::optional<std::string> line = readUntil(
            adapter, [](const std::string& l) { return l.rfind("move ", 0) == 0 || isResult(l); },
            moveTimeout);
        ASSERT_TRUE(line);
        if (isResult(*line)) {
            // The adapter claims a draw (repetition, fifty moves, material)
            // after our move instead of asking the engine for one.
            ASSERT_EQ(line->rfind("1/2-1/2", 0), 0u) << *line << " after:" << game << "\n" << context();
            if (contains(*line, "epetition")) {
                EXPECT_TRUE(board.isDraw()) << *line << " after:" << game;
            }
            ended = true;
            break;
        }
        const std::string text = line->substr(5);
        std::vector<Move> moves = legalMoves(board);
        const Move* played = findMove(moves, text);
        ASSERT_NE(played, nullptr) << "illegal engine move " << text << " after:" << game << "\n"
                                   << context();
        UndoRecord undo;
        board.makeMove(*played, undo);
        game += " " + text;

        // A draw by this engine's own rules (one repetition is enough) ends
        // the game before the adapter's stricter rules would.
        if (board.isDraw()) break;
        moves = legalMoves(board);
        if (moves.empty()) {
            // Mate or stalemate: the adapter announces the result itself.
            std::optional<std::string> result = readUntil(adapter, isResult, moveTimeout);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->rfind(board.inCheck ? "1-0" : "1/2-1/2", 0), 0u) << *result;
            ended = true;
            break;
        }
        const Move reply = moves[random() % moves.size()];
        board.makeMove(reply, undo);
        game += " " + reply.toString();
        adapter.send("time 1500");
        adapter.send("otim 1500");
        adapter.send("usermove " + reply.toString());
        if (board.isDraw()) break;
        if (legalMoves(board).empty()) {
            std::optional<std::string> result = readUntil(adapter, isResult, moveTimeout);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->rfind(board.inCheck ? "0-1" : "1/2-1/2", 0), 0u) << *result;
            ended = true;
        }
    }

    adapter.send("quit");
    adapter.closeInput();
    const std::optional<int> status = adapter.waitExit(Ms(20000));
    ASSERT_TRUE(status) << "the adapter did not end after quit\n" << context();
    EXPECT_EQ(*status, 0) << context();
    EXPECT_FALSE(game.empty());
}
