// Short games between two engine processes on small clocks, the way an
// interface runs a match: every move is legal, every "go" is answered once,
// and a game only ends where the rules end it (or at the ply limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SearchTestSupport.h"
#include "common/Constants.h"

using namespace searchtest;

namespace {

constexpr int gameCount = 12;
constexpr int maxPlies = 70;

// Openings that send the games apart from the first move.
const char* openings[] = {"",     "e2e4", "d2d4",      "c2c4",      "g1f3",      "e2e4 c7c5",
                          "b2b3", "f2f4", "e2e4 e7e5", "d2d4 d7d5", "g2g3 g7g6", "e2e4 e7e6"};

}  // namespace

TEST(SelfPlay, ShortGamesStayLegalToTheEnd) {
    EngineProcess first;
    EngineProcess second;
    startEngine(first);
    startEngine(second);
    EngineProcess* players[2] = {&first, &second};

    for (int game = 0; game < gameCount; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        std::string moves = openings[game % (sizeof openings / sizeof *openings)];
        Board board = boardFrom(std::string(startFen));
        if (!moves.empty()) play(board, moves);
        for (EngineProcess* p : players) p->send("ucinewgame");

        // Clocks shrink with the time the engines report, and the increment refills them.
        std::int64_t clock[2] = {1500, 1500};
        for (int ply = 0; ply < maxPlies; ++ply) {
            const int side = board.sideToMove;
            EngineProcess& mover = *players[(side + game) % 2];
            mover.send("position startpos" + (moves.empty() ? std::string() : " moves " + moves));
            mover.send("go wtime " + std::to_string(clock[WHITE]) + " btime " + std::to_string(clock[BLACK]) +
                       " winc 20 binc 20");
            const SearchResult r = readSearch(mover);
            ASSERT_TRUE(r.answered) << "no answer after " << moves;

            const std::vector<std::string> legal = legalMoveTexts(board);
            if (legal.empty()) {
                EXPECT_EQ(r.best, "(none)") << moves;
                break;
            }
            ASSERT_TRUE(isLegalMove(board, r.best)) << r.best << " after " << moves;
            if (!r.ponder.empty()) {
                Board after(board);
                play(after, r.best);
                EXPECT_TRUE(isLegalMove(after, r.ponder)) << r.ponder << " after " << moves << " " << r.best;
            }
            if (const auto line = r.finalScoreLine()) {
                const std::string used = field(*line, "time");
                if (!used.empty()) clock[side] -= std::stoll(used);
            }
            clock[side] = std::max<std::int64_t>(clock[side], 50) + 20;

            play(board, r.best);
            moves += (moves.empty() ? "" : " ") + r.best;
            if (board.isDraw()) break;
        }
    }
    for (EngineProcess* p : players) quitEngine(*p);
}
