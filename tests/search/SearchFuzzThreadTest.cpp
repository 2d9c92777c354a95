// Many short searches of assorted positions under every kind of limit: each
// "go" gets one "bestmove" with a legal move (or "(none)" exactly when there
// is none), a legal ponder move, and variations that are legal lines.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SearchTestSupport.h"
#include "common/Constants.h"

using namespace searchtest;

namespace {

std::vector<std::string> positions() {
    std::vector<std::string> result(benchmarkFens.begin(), benchmarkFens.end());
    const char* extra[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",  // castling both ways
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",         // en passant
        "8/P1k5/8/8/8/8/5Kp1/8 w - - 0 1",                                       // both sides promote
        "4k3/1P6/8/8/8/8/6p1/4K2R b K - 0 1",                                    // under-promotion checks
        "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1",                                       // in check, one reply
        "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",         // checkmated
        "7k/8/6QK/8/8/8/8/8 b - - 0 1",                                          // stalemated
        "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",                                     // mate in one
        "8/8/8/8/8/8/6k1/4K2R w K - 0 1",                                        // a lone castling right
    };
    result.insert(result.end(), std::begin(extra), std::end(extra));
    return result;
}

// Each move of the variation is legal after the ones before it.
void expectLegalLine(const std::string& fen, const std::vector<std::string>& line, const std::string& where) {
    Board board = boardFrom(fen);
    for (const std::string& move : line) {
        if (!isLegalMove(board, move)) {
            ADD_FAILURE() << "illegal " << move << " in " << where;
            return;
        }
        play(board, move);
    }
}

}  // namespace

TEST(SearchFuzz, EveryShortSearchEndsInOneLegalAnswer) {
    EngineProcess engine;
    startEngine(engine);
    const std::vector<std::string> fens = positions();
    std::mt19937 random(20240611);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

    for (int round = 0; round < 120; ++round) {
        const std::string fen = fens[pick(0, static_cast<int>(fens.size()) - 1)];
        std::string go;
        int stopAfterMs = -1;  // -1: the search ends by itself
        bool ponderHit = false;
        switch (pick(0, 5)) {
            case 0:
                go = "go movetime " + std::to_string(pick(5, 50));
                break;
            case 1:
                go = "go wtime " + std::to_string(pick(0, 400)) + " btime " + std::to_string(pick(0, 400)) +
                     " winc " + std::to_string(pick(0, 20)) + " binc " + std::to_string(pick(0, 20));
                break;
            case 2:
                go = "go wtime " + std::to_string(pick(50, 3000)) + " btime " +
                     std::to_string(pick(50, 3000)) + " movestogo " + std::to_string(pick(1, 40));
                break;
            case 3:
                go = "go depth " + std::to_string(pick(1, 7));
                break;
            case 4:
                go = "go infinite";
                stopAfterMs = pick(0, 60);
                break;
            default:
                go = "go ponder wtime " + std::to_string(pick(100, 1000)) + " btime " +
                     std::to_string(pick(100, 1000));
                stopAfterMs = pick(0, 40);
                ponderHit = pick(0, 1) == 1;
                break;
        }
        const std::string where = "round " + std::to_string(round) + ": " + fen + " / " + go;
        SCOPED_TRACE(where);
        if (pick(0, 3) == 0) engine.send("ucinewgame");
        engine.send("position fen " + fen);
        engine.send(go);
        if (stopAfterMs >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
            engine.send(ponderHit ? "ponderhit" : "stop");
        }
        const SearchResult r = readSearch(engine);
        ASSERT_TRUE(r.answered) << "no bestmove";

        Board board = boardFrom(fen);
        const std::vector<std::string> legal = legalMoveTexts(board);
        if (legal.empty()) {
            EXPECT_EQ(r.best, "(none)");
            EXPECT_TRUE(r.ponder.empty());
        } else {
            ASSERT_TRUE(isLegalMove(board, r.best)) << r.best;
            // A depth search is never cut; a timed or stopped one may end
            // before its first iteration does.
            if (go.rfind("go depth", 0) == 0) {
                EXPECT_TRUE(r.finalScoreLine()) << "the answer was not searched";
            }
            if (!r.ponder.empty()) expectLegalLine(fen, {r.best, r.ponder}, "the ponder move");
        }
        for (const std::string& line : r.lines)
            if (line.find(" pv ") != std::string::npos) expectLegalLine(fen, pvOf(line), line);

        // Nothing more arrives for this "go": the next line is the reply to isready.
        std::vector<std::string> after;
        engine.send("isready");
        ASSERT_TRUE(engine.waitForLine("readyok", replyTimeout, &after));
        for (const std::string& line : after) EXPECT_NE(line.rfind("bestmove", 0), 0u) << "a second answer";
    }
    quitEngine(engine);
}
