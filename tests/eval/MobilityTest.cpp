/*
 * Pins single evaluation terms to fixed scores on sparse boards, so that a wrong value points to
 * one rule. Each test walks a table of FEN rows, builds a board and passes it to termOf, which
 * evaluates it twice through evaluator() and reads one colour's term. The two halves of the packed
 * score are compared separately, so a failure shows which half is off, and the remaining rows
 * still run.
 */
#include <gtest/gtest.h>

#include "EvalTestSupport.h"
#include "common/Score.h"

namespace {

using namespace evaltest;

enum Term { MOBILITY, PIECE_EXTRA, KING, THREAT };

// One term of one colour after a full evaluation. PIECE_EXTRA is what the
// mobility pass adds to pieceTerm (outposts, seventh rank, rook files): the
// full pieceTerm less the one of the cheap path.
PackedScore termOf(const Board& board, int colour, Term term) {
    Evaluation& eval = evaluator();
    EvalInfo cheap, full;
    // Equal bounds leave no window for a score to fall into, which takes evaluate down the cheap
    // path; the wide bounds of the next call let it compute the remaining terms. Swapping the two
    // records would flip the sign of PIECE_EXTRA.
    eval.evaluate(&board, 15000, 15000, cheap);
    eval.evaluate(&board, -15000, 15000, full);
    switch (term) {
        case MOBILITY:
            return full.mobilityTerm[colour];
        case PIECE_EXTRA:
            // Whatever both paths put into pieceTerm cancels here. For the lone rook on d1 only
            // the open-file bonus (17,17) is left.
            return full.pieceTerm[colour] - cheap.pieceTerm[colour];
        case KING:
            return full.kingTerm[colour];
        case THREAT:
            return full.threatTerm[colour];
    }
    // Reached only with a value outside the enum, since all four terms return above.
    return 0;
}

TEST(Mobility, PieceTerms) {
    // Related rows change one piece to isolate a rule: the d1 rook gets (17,17) on an open file,
    // (10,10) once Black has a pawn on d7, and 0 with White's own pawn on d2. Bonuses add up, so
    // the e7 rook with Black's king on h8 expects (32,42). A knight's mobility is 0 at count 2, so
    // fewer squares make it negative.
    const struct {
        const char* fen;
        int colour;
        Term term;
        PackedScore expected;
        const char* why;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", WHITE, MOBILITY, 0, "knight a1 reaches b3 and c2: count 2"},
        {"4k3/8/8/8/8/1P6/2P5/N3K3 w - - 0 1", WHITE, MOBILITY, makeScore(-32, -16),
         "own pawns on b3 and c2: count 0"},
        {"4k3/8/8/8/8/8/PP6/QK6 w - - 0 1", WHITE, MOBILITY, makeScore(-10, -10),
         "queen without a free square"},
        {"4k3/8/8/8/3Q4/8/7K/8 w - - 0 1", WHITE, MOBILITY, makeScore(17, 17),
         "queen d4 on an open board: 27"},
        {"4k3/8/8/8/8/2p5/8/2B1K3 w - - 0 1", WHITE, MOBILITY, makeScore(12, 8),
         "bishop c1 sees a3, b2 and d2 to h6; the c3 pawn attacks b2 and d2: count 5"},
        {"7k/4R3/8/8/8/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(15, 25) + makeScore(17, 17),
         "rook on the seventh with the king on the eighth, on an open file"},
        {"8/4R3/7k/8/8/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(17, 17),
         "rook on the seventh, king not on the eighth: open file only"},
        {"7k/4Q3/8/8/8/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(10, 15), "queen on the seventh"},
        {"4k3/8/8/8/8/8/8/3R1K2 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(17, 17), "open file"},
        {"4k3/3p4/8/8/8/8/8/3R1K2 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(10, 10), "half-open file"},
        {"4k3/3p4/8/8/8/8/3P4/3R1K2 w - - 0 1", WHITE, PIECE_EXTRA, 0, "own pawn on the file"},
        {"4k3/8/8/8/8/8/3P4/3R1K2 w - - 0 1", WHITE, PIECE_EXTRA, 0, "own pawn alone on the file"},
        {"3rk3/8/8/8/8/8/8/4K3 b - - 0 1", BLACK, PIECE_EXTRA, makeScore(17, 17), "Black rook, open file"},
        {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, makeScore(12, 10), "outpost d5"},
        {"4k3/8/2p5/3N4/4P3/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, 0, "outpost attacked by c6"},
        {"4k3/8/8/3N4/8/8/8/4K3 w - - 0 1", WHITE, PIECE_EXTRA, 0, "knight without a pawn behind it"},
        {"4k3/8/8/4p3/3n4/8/8/4K3 b - - 0 1", BLACK, PIECE_EXTRA, makeScore(12, 10), "Black outpost d4"},
        {"4k3/8/8/8/8/8/N7/4K3 w - - 0 1", WHITE, PIECE_EXTRA, 0, "no outpost value on a2"},
    };
    for (const auto& c : cases) {
        const PackedScore got = termOf(boardFrom(c.fen), c.colour, c.term);
        EXPECT_EQ(mgValue(got), mgValue(c.expected)) << c.fen << ": " << c.why;
        EXPECT_EQ(egValue(got), egValue(c.expected)) << c.fen << ": " << c.why;
    }
}

// Black has no pieces here, so Black's king term is only what White's pieces
// take from it; White's threat term is the attacks on undefended Black pieces.
TEST(Mobility, ThreatsAndKingZone) {
    // The king rows read Black's term though White's pieces attack, hence the minus signs. The d1
    // rook hits d7 and d8, the h7 queen d7, e7 and f7: (10,16) + (18,30) = (28,46), with d7
    // counted for both. In the threat rows three knight attacks on two rooks still make one
    // (5,10).
    const struct {
        const char* fen;
        int colour;
        Term term;
        PackedScore expected;
        const char* why;
    } cases[] = {
        {"4k3/8/2N3N1/8/8/8/8/4K3 w - - 0 1", BLACK, KING, -makeScore(4, 7),
         "two knights on the zone count once"},
        {"4k3/7Q/8/8/8/8/8/3RK3 b - - 0 1", BLACK, KING, -(makeScore(10, 16) + makeScore(18, 30)),
         "rook on 2 zone squares, queen on 3"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", BLACK, KING, 0, "bare kings"},
        {"7k/8/8/3q4/5N2/8/B7/K7 w - - 0 1", WHITE, THREAT, makeScore(20, 30),
         "undefended queen attacked by knight and bishop"},
        {"7k/8/4p3/3q4/5N2/8/B7/K7 w - - 0 1", WHITE, THREAT, 0,
         "queen defended by a pawn; pawn victims score 0"},
        {"7k/8/8/2r1r3/8/1N1N4/8/K7 w - - 0 1", WHITE, THREAT, makeScore(5, 10),
         "two knights on two rooks: one pair"},
        {"4k3/8/8/3r4/2P5/8/8/4K3 w - - 0 1", WHITE, THREAT, makeScore(3, 5), "pawn on rook"},
        {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", BLACK, THREAT, 0, "a lone king threatens nothing"},
    };
    for (const auto& c : cases) {
        const PackedScore got = termOf(boardFrom(c.fen), c.colour, c.term);
        EXPECT_EQ(mgValue(got), mgValue(c.expected)) << c.fen << ": " << c.why;
        EXPECT_EQ(egValue(got), egValue(c.expected)) << c.fen << ": " << c.why;
    }
}

// White's king term with a lone Black king: only the closeness of White's
// pieces to e8 (nothing attacks White's king zone).
TEST(Mobility, ClosenessToTheEnemyKing) {
    // Distance is the larger of the file and rank steps: a3 to e8 is 4 files and 5 ranks, so 5.
    // The term grows as the piece comes nearer, by (6,12) when the knight stands on e6 instead of
    // e4, and is 0 at distance 7 for knight and queen.
    const struct {
        const char* fen;
        PackedScore expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", 0},                   // knight, distance 7
        {"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", makeScore(6, 12)},   // knight, 4
        {"4k3/8/4N3/8/8/8/8/4K3 w - - 0 1", makeScore(12, 24)},  // knight, 2
        {"4k3/8/5B2/8/8/8/8/4K3 w - - 0 1", makeScore(10, 20)},  // bishop, 2
        {"4k3/4B3/8/8/8/8/8/4K3 w - - 0 1", makeScore(12, 24)},  // bishop, 1
        {"4k3/8/8/8/8/R7/8/4K3 w - - 0 1", makeScore(8, 12)},    // rook, 5
        {"4k3/8/8/Q7/8/8/8/4K3 w - - 0 1", makeScore(15, 21)},   // queen, 4
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 0},                   // queen, 7
    };
    for (const auto& c : cases) {
        const PackedScore got = termOf(boardFrom(c.fen), WHITE, KING);
        EXPECT_EQ(mgValue(got), mgValue(c.expected)) << c.fen;
        EXPECT_EQ(egValue(got), egValue(c.expected)) << c.fen;
    }
}

}  // namespace
