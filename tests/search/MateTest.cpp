// Known mates over the protocol, in both colours: the engine finds them at the
// right distance, and a root without a legal move is answered "(none)".
#include <gtest/gtest.h>

#include <string>

#include "SearchTestSupport.h"

using namespace searchtest;

namespace {

struct MateCase {
    const char* fen;
    const char* go;
    const char* score;  // of the closing report
    const char* move;   // the only move that keeps the score, or nullptr when several do
};

// Mate distances checked by exhaustive search of the move tree.
const MateCase mates[] = {
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 4", "mate 1", "a1a8"},
    {"7k/8/8/8/8/8/8/RR4K1 w - - 0 1", "go depth 6", "mate 2", nullptr},
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "go depth 6", "mate 2", "d5f6"},
    {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", "go depth 8", "mate 3", nullptr},
    // A mate on the hundredth half-move ends the game before the fifty-move rule.
    {"4k3/8/4K3/8/8/8/8/7R w - - 99 80", "go depth 12", "mate 1", "h1h8"},
    // The side to move is mated after its only move.
    {"7k/1R6/8/8/8/8/8/R5K1 b - - 0 1", "go depth 4", "mate -1", "h8g8"},
    // So much material that the static score saturates: the mate must still
    // outrank it, and the lost side still gets a score.
    // (b1a1 and a3f8 both mate.)
    {"7k/p7/8/8/8/QQ6/Q1QQQQ2/1QQQQQ1K w - - 0 1", "go depth 5", "mate 1", nullptr},
    {"7k/p7/8/8/8/QQ6/Q1QQQQ2/1QQQQQ1K b - - 0 1", "go depth 2", "mate -1", nullptr},
};

class Mate : public EngineSearchTest {
  protected:
    void expectMate(const std::string& fen, const MateCase& c, bool flipped) {
        SCOPED_TRACE(fen);
        const SearchResult r = search(fen, c.go);
        ASSERT_TRUE(r.answered);
        const auto last = r.finalScoreLine();
        ASSERT_TRUE(last);
        EXPECT_EQ(field(*last, "score"), c.score) << *last;
        if (c.move) {
            EXPECT_EQ(r.best, flipped ? flipMove(c.move) : std::string(c.move));
        }
        // A mate in one must end the game, and only a mate in one may.
        Board board = boardFrom(fen);
        ASSERT_TRUE(isLegalMove(board, r.best)) << r.best;
        play(board, r.best);
        const bool mated = legalMoveTexts(board).empty() &&
                           board.isAttacked(board.sideToMove, board.kingSquare[board.sideToMove]);
        EXPECT_EQ(mated, std::string(c.score) == "mate 1") << r.best;
    }
};

}  // namespace

TEST_F(Mate, FoundAtTheRightDistanceInBothColours) {
    for (const MateCase& c : mates) {
        expectMate(c.fen, c, false);
        expectMate(flipFen(c.fen), c, true);
    }
}

TEST_F(Mate, RootWithoutLegalMoveGivesNone) {
    const char* fens[] = {
        "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",  // checkmated
        "7k/8/6QK/8/8/8/8/8 b - - 0 1",    // stalemated
    };
    for (const char* go : {"go depth 3", "go wtime 1000 btime 1000", "go movetime 20"}) {
        for (const char* fen : fens) {
            for (const std::string& f : {std::string(fen), flipFen(fen)}) {
                SCOPED_TRACE(f + " / " + go);
                const SearchResult r = search(f, go);
                ASSERT_TRUE(r.answered);
                EXPECT_EQ(r.best, "(none)");
                EXPECT_EQ(r.ponder, "");
                EXPECT_FALSE(r.finalScoreLine()) << "a report without a variation";
            }
        }
    }
}
