/*
 * Checks the exchange value that see() gives for one move, counted for the side that makes it.
 * Each row builds a board, forms the move and compares the result exactly with a fixed number. The
 * rows cover recaptures in turn, pieces that join from behind, en passant, kings as capturers and
 * victims, and quiet moves.
 */
#include <gtest/gtest.h>

#include "EvalTestSupport.h"

namespace {

using namespace evaltest;

TEST(See, ExchangeSequences) {
    // Totals add what is won and subtract what is lost, and a side may stop when going on would
    // cost it more. With a queen at 1280 and a pawn at 100, Qxd5 against a pawn's guard gives 100
    // - 1280 = -1180; the knight capture in the third row gives 420 - 415 + 100 = 105.
    const struct {
        const char* fen;
        Square from, to;
        int expected;
        const char* why;
    } cases[] = {
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 415, "pawn takes an undefended knight"},
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", D1, D5, -1180, "queen takes a pawn that a pawn defends"},
        {"4k3/8/4p3/3b4/5N2/2N5/8/4K3 w - - 0 1", C3, D5, 105,
         "knight takes a bishop, the pawn recaptures, the second knight takes the pawn"},
        {"3rk3/8/8/3r4/8/8/3R4/3RK3 w - - 0 1", D2, D5, 640, "the doubled rook joins through the first"},
        {"3rk3/8/8/3r4/8/8/3R4/4K3 w - - 0 1", D2, D5, 0, "rook for rook"},
        {"3qk3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", D2, D5, -540,
         "Black's queen behind its rook outlasts White's second rook: stop after the pawn and a rook"},
        {"4k3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", D2, D5, 100, "without the queen White keeps the pawn"},
        {"4k3/8/1p6/2b5/8/8/5Q2/4K1B1 w - - 0 1", F2, C5, -760,
         "the g1 bishop behind the queen takes back the pawn: queen for bishop and pawn"},
        {"4k3/8/1p6/2b5/8/8/5Q2/4K3 w - - 0 1", F2, C5, -860, "the same without the bishop"},
        {"3rk3/8/8/3pP3/8/8/8/3RK3 w - d6 0 1", E5, D6, 100,
         "en passant: the captured pawn leaves the d-file, so the d1 rook answers the d8 rook"},
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", E2, E1, 12800, "a king capture, whatever defends"},
        {"3qk3/8/2p5/3p4/8/4N3/8/3RK3 w - - 0 1", E3, D5, -315,
         "the pawn recaptures before the queen does: knight for pawn"},
        {"4k3/8/8/8/4p3/8/8/4K1N1 w - - 0 1", G1, F3, -415, "knight steps onto a square the e4 pawn attacks"},
        {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", G1, F3, 0, "quiet move onto a safe square"},
        {"4k3/8/8/8/4p3/8/4P3/4K1N1 w - - 0 1", G1, F3, -315, "the e2 pawn recaptures: knight for pawn"},
        {"8/8/8/8/4k3/3p4/8/3QK3 w - - 0 1", D1, D3, -1180, "the king recaptures"},
        {"8/8/8/8/4k3/3p4/8/3QKB2 w - - 0 1", D1, D3, 100, "the king may not take a defended queen"},
    };
    const Evaluation& eval = evaluator();
    for (const auto& c : cases) {
        const Board board = boardFrom(c.fen);
        // The last three fields are the same for each row, so the en passant capture on d6 has to
        // be recognised from the board and the squares.
        const Move move = {c.from, c.to, NO_PIECE, 0, 0};
        EXPECT_EQ(eval.see(board, move), c.expected) << c.fen << " " << move.toString() << ": " << c.why;
    }
}

}  // namespace
