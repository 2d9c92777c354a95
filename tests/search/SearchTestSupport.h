// Shared by the search tests: an in-process board to judge the engine's moves
// with, colour-flipped positions, and readers for the engine's search output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "board/Perft.h"
#include "board/Random.h"
#include "board/StartupTables.h"
#include "board/Zobrist.h"
#include "support/EngineProcess.h"

namespace searchtest {

using Ms = EngineProcess::Ms;

// Only a hang may exceed this.
const Ms replyTimeout(60000);

// A board set from a FEN, for judging moves; fails the test on a bad FEN.
inline Board boardFrom(const std::string& fen) {
    initStartupTables();
    Board board;
    const std::string fault = board.setFen(fen);
    EXPECT_EQ(fault, "") << fen;
    return board;
}

// Coordinate texts of every legal move of the side to move.
inline std::vector<std::string> legalMoveTexts(Board& board) {
    const bool savedCheck = board.inCheck;
    MoveList list;
    generateLegalMoves(board, list);
    board.inCheck = savedCheck;
    std::vector<std::string> texts;
    for (std::uint64_t i = 0; i < list.count; ++i) texts.push_back(list.moves[i].toString());
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

inline bool isLegalMove(Board& board, const std::string& text) {
    const std::vector<std::string> moves = legalMoveTexts(board);
    return std::find(moves.begin(), moves.end(), text) != moves.end();
}

// Plays a move already judged legal.
inline void play(Board& board, const std::string& text) { ASSERT_EQ(board.playMoves(text), "") << text; }

inline std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// The same position with the colours exchanged and the board turned over.
inline std::string flipFen(const std::string& fen) {
    const std::vector<std::string> f = words(fen);
    std::vector<std::string> ranks;
    std::string rank;
    for (char c : f[0]) {
        if (c == '/') {
            ranks.push_back(rank);
            rank.clear();
        } else {
            rank += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                                : static_cast<char>(std::toupper(c));
        }
    }
    ranks.push_back(rank);
    std::string placement;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it)
        placement += (placement.empty() ? "" : "/") + *it;
    std::string castling;
    for (char c : std::string("KQkq")) {
        const char mirrored = std::isupper(static_cast<unsigned char>(c))
                                  ? static_cast<char>(std::tolower(c))
                                  : static_cast<char>(std::toupper(c));
        if (f[2].find(mirrored) != std::string::npos) castling += c;
    }
    std::string ep = f[3];
    if (ep != "-") ep[1] = static_cast<char>('1' + '8' - ep[1]);
    return placement + " " + (f[1] == "w" ? "b" : "w") + " " + (castling.empty() ? "-" : castling) + " " +
           ep + " " + f[4] + " " + f[5];
}

inline std::string flipMove(std::string move) {
    move[1] = static_cast<char>('1' + '8' - move[1]);
    move[3] = static_cast<char>('1' + '8' - move[3]);
    return move;
}

// What one "go" produced: every line up to and including "bestmove".
struct SearchResult {
    std::vector<std::string> lines;
    std::string best;    // the move after "bestmove ", "(none)" included
    std::string ponder;  // empty when none was named
    bool answered = false;

    // The "info depth N score ..." lines, in order.
    std::vector<std::string> scoreLines() const {
        std::vector<std::string> result;
        for (const std::string& l : lines)
            if (l.rfind("info depth ", 0) == 0 && l.find(" score ") != std::string::npos) result.push_back(l);
        return result;
    }
    // The closing report: the last score line.
    std::optional<std::string> finalScoreLine() const {
        const std::vector<std::string> s = scoreLines();
        if (s.empty()) return std::nullopt;
        return s.back();
    }
};

inline SearchResult readSearch(EngineProcess& engine, Ms timeout = replyTimeout) {
    SearchResult result;
    const auto line = engine.waitForLine("bestmove ", timeout, &result.lines);
    if (!line) return result;
    result.answered = true;
    const std::vector<std::string> w = words(*line);
    if (w.size() >= 2) result.best = w[1];
    if (w.size() >= 4 && w[2] == "ponder") result.ponder = w[3];
    return result;
}

// The value after a keyword of an "info" line ("depth", "score" gives "cp 35" or "mate 2").
inline std::string field(const std::string& line, const std::string& key) {
    const std::vector<std::string> w = words(line);
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] != key) continue;
        if (key == "score" && i + 2 < w.size()) return w[i + 1] + " " + w[i + 2];
        return w[i + 1];
    }
    return "";
}

// The moves after " pv " of an info line.
inline std::vector<std::string> pvOf(const std::string& line) {
    const std::vector<std::string> w = words(line);
    auto it = std::find(w.begin(), w.end(), "pv");
    if (it == w.end()) return {};
    return std::vector<std::string>(it + 1, w.end());
}

// Starts an engine with a small table and reads its banner.
inline void startEngine(EngineProcess& engine) {
    ASSERT_TRUE(engine.readLine(replyTimeout)) << "no banner";
    engine.send("setoption name Hash value 1");
}

inline void quitEngine(EngineProcess& engine) {
    engine.send("quit");
    const auto status = engine.waitExit(replyTimeout);
    ASSERT_TRUE(status) << "no exit";
    EXPECT_EQ(*status, 0) << engine.errorOutput();
}

// One engine process per test, asked for one search at a time in a new game.
class EngineSearchTest : public ::testing::Test {
  protected:
    void SetUp() override { startEngine(engine); }
    void TearDown() override { quitEngine(engine); }

    SearchResult search(const std::string& fen, const std::string& go) {
        engine.send("ucinewgame");
        engine.send("position fen " + fen);
        engine.send(go);
        return readSearch(engine);
    }

    EngineProcess engine;
};

}  // namespace searchtest
