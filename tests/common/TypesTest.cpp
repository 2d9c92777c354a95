/*
 * Checks the basic encodings of squares, pieces and colours, the attack tables of knights, kings
 * and pawns, and the bit helpers built on them. The none values are tested first because they
 * serve as ordinary table indices. The attack tables are checked by totals and by edge cases, and
 * the king table then serves as an independent source for the square distances.
 */
#include "common/Types.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    for (int s : list) b |= Bitboard(1) << s;
    return b;
}

}  // namespace

TEST(Encodings, NoneEntriesAreNeutral) {
    // Rank and file 8 lie just off the board, which matches the distances expected for NO_SQUARE
    // further down.
    EXPECT_EQ(rankOf[NO_SQUARE], 8);
    EXPECT_EQ(fileOf[NO_SQUARE], 8);
    EXPECT_EQ(squareBB[NO_SQUARE], 0u);
    EXPECT_EQ(flipSquare[NO_SQUARE], NO_SQUARE);
    EXPECT_EQ(knightAttacks[NO_SQUARE], 0u);
    EXPECT_EQ(kingAttacks[NO_SQUARE], 0u);
    for (int c : {WHITE, BLACK}) {
        EXPECT_EQ(pawnAttacks[c][NO_SQUARE], 0u);
        EXPECT_EQ(pawnPushes[c][NO_SQUARE], 0u);
    }
    EXPECT_EQ(colourOf[NO_PIECE], NO_COLOUR);
    EXPECT_EQ(typeOf[NO_PIECE], NO_PIECE_TYPE);
    EXPECT_EQ(pieceValue[NO_PIECE], 0);
    EXPECT_EQ(pieceLetters[NO_PIECE], ' ');
    EXPECT_EQ(phaseWeight[NO_PIECE_TYPE], 0);
    for (int t = PAWN; t <= NO_PIECE_TYPE; ++t) EXPECT_EQ(pieceOf[NO_COLOUR][t], NO_PIECE);
    for (int c : {WHITE, BLACK, NO_COLOUR}) EXPECT_EQ(pieceOf[c][NO_PIECE_TYPE], NO_PIECE);
}

TEST(Encodings, PiecesRoundTripThroughColourAndType) {
    const char letters[] = "PNBRQKpnbrqk";
    for (int p = WHITE_PAWN; p <= BLACK_KING; ++p) {
        EXPECT_EQ(pieceOf[colourOf[p]][typeOf[p]], p);
        EXPECT_EQ(pieceLetters[p], letters[p]);
        // The value table may be indexed by piece or by type, with the same result for either
        // colour.
        EXPECT_EQ(pieceValue[p], pieceValue[typeOf[p]]);
    }
    EXPECT_EQ(colourOf[BLACK_PAWN], BLACK);
    EXPECT_EQ(typeOf[BLACK_QUEEN], QUEEN);
    EXPECT_EQ(pieceValue[WHITE_BISHOP], 420);
    EXPECT_EQ(pieceValue[BLACK_KING], 15000);
}

TEST(Encodings, SquaresAndMirror) {
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(rankOf[s] * 8 + fileOf[s], s);
        EXPECT_EQ(squareBB[s], Bitboard(1) << s);
        EXPECT_EQ(flipSquare[flipSquare[s]], s);
        EXPECT_EQ(fileOf[flipSquare[s]], fileOf[s]);
        EXPECT_EQ(rankOf[flipSquare[s]], 7 - rankOf[s]);
    }
    EXPECT_EQ(flipSquare[A1], A8);
    EXPECT_EQ(flipSquare[E2], E7);
    // The results fit first * 4 + second, which keeps every pair of rights apart: king side with
    // queen side is 1 * 4 + 2 = 6.
    EXPECT_EQ(castleIndex[CASTLE_BOTH][CASTLE_NONE], 12);
    EXPECT_EQ(castleIndex[CASTLE_NONE][CASTLE_BOTH], 3);
    EXPECT_EQ(castleIndex[CASTLE_KING_SIDE][CASTLE_QUEEN_SIDE], 6);
}

TEST(LeaperTables, TotalsOverTheBoard) {
    int knights = 0, kings = 0, whitePawns = 0, blackPawns = 0;
    for (int s = 0; s < 64; ++s) {
        knights += popCount(knightAttacks[s]);
        kings += popCount(kingAttacks[s]);
        whitePawns += popCount(pawnAttacks[WHITE][s]);
        blackPawns += popCount(pawnAttacks[BLACK][s]);
    }
    // Kings: 4 corners with 3 moves, 24 edge squares with 5 and 36 inner squares with 8 make 420.
    // Pawns: a rank has 6 files with two captures and 2 with one, so 14, on the seven ranks that
    // have a rank ahead.
    EXPECT_EQ(knights, 336);
    EXPECT_EQ(kings, 420);
    EXPECT_EQ(whitePawns, 7 * 14);
    EXPECT_EQ(blackPawns, 7 * 14);
}

TEST(LeaperTables, EdgesDoNotWrap) {
    // A push entry holds two squares only from the pawn's starting rank. A pawn's own first rank
    // still has entries, although no pawn can stand there in play, and its last rank has none.
    struct Case {
        const char* name;
        Bitboard actual, expected;
    } cases[] = {
        {"knight a1", knightAttacks[A1], squares({B3, C2})},
        {"knight h8", knightAttacks[H8], squares({G6, F7})},
        {"knight h4", knightAttacks[H4], squares({G2, F3, F5, G6})},
        {"knight e4", knightAttacks[E4], squares({D2, F2, C3, G3, C5, G5, D6, F6})},
        {"king a1", kingAttacks[A1], squares({A2, B1, B2})},
        {"king h5", kingAttacks[H5], squares({G4, H4, G5, G6, H6})},
        {"white pawn a2", pawnAttacks[WHITE][A2], squares({B3})},
        {"white pawn h2", pawnAttacks[WHITE][H2], squares({G3})},
        {"white pawn a1", pawnAttacks[WHITE][A1], squares({B2})},
        {"white pawn e8", pawnAttacks[WHITE][E8], 0},
        {"black pawn h7", pawnAttacks[BLACK][H7], squares({G6})},
        {"black pawn d8", pawnAttacks[BLACK][D8], squares({C7, E7})},
        {"black pawn e1", pawnAttacks[BLACK][E1], 0},
        {"white push e2", pawnPushes[WHITE][E2], squares({E3, E4})},
        {"white push e1", pawnPushes[WHITE][E1], squares({E2})},
        {"white push e7", pawnPushes[WHITE][E7], squares({E8})},
        {"white push e8", pawnPushes[WHITE][E8], 0},
        {"black push e7", pawnPushes[BLACK][E7], squares({E6, E5})},
        {"black push e8", pawnPushes[BLACK][E8], squares({E7})},
        {"black push e2", pawnPushes[BLACK][E2], squares({E1})},
        {"black push e1", pawnPushes[BLACK][E1], 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The distance is the number of king steps, counted here by a breadth-first
// walk over the king table.
TEST(SquareDistance, MatchesKingStepsAndNoSquareRule) {
    // The distance table has to be filled before squareDistance is read.
    initSquareDistance();
    for (int from = 0; from < 64; ++from) {
        int steps[64];
        for (int& d : steps) d = -1;
        steps[from] = 0;
        Bitboard frontier = squareBB[from], seen = frontier;
        for (int d = 1; frontier; ++d) {
            Bitboard next = 0;
            // popLsb clears the bit it returns, so the loop consumes a copy and leaves the
            // frontier intact.
            for (Bitboard f = frontier; f;) next |= kingAttacks[popLsb(f)];
            // Dropping squares already seen keeps the first, shortest step count and lets the
            // frontier run empty, which ends the walk.
            next &= ~seen;
            for (Bitboard n = next; n;) steps[popLsb(n)] = d;
            seen |= next;
            frontier = next;
        }
        for (int to = 0; to < 64; ++to) ASSERT_EQ(squareDistance(from, to), steps[to]) << from << " " << to;
    }
    EXPECT_EQ(squareDistance(A1, H8), 7);
    EXPECT_EQ(squareDistance(E4, E4), 0);
    // The larger of the rank and file differences, with NO_SQUARE at rank and file 8: a1 gives 8,
    // h8 gives 1, and c6 gives max(3, 6) = 6.
    EXPECT_EQ(squareDistance(A1, NO_SQUARE), 8);
    EXPECT_EQ(squareDistance(H8, NO_SQUARE), 1);
    EXPECT_EQ(squareDistance(NO_SQUARE, C6), 6);
    EXPECT_EQ(squareDistance(NO_SQUARE, NO_SQUARE), 0);
}

TEST(BitHelpers, CountAndScan) {
    Bitboard b = squares({A1, E4, H8});
    EXPECT_EQ(popCount(b), 3);
    EXPECT_EQ(lsb(b), A1);
    // Each popLsb call shortens b, so these checks depend on their order; the lsb call before them
    // leaves b unchanged.
    EXPECT_EQ(popLsb(b), A1);
    EXPECT_EQ(popLsb(b), E4);
    EXPECT_EQ(b, squareBB[H8]);
}

TEST(PrintBitboard, WritesEightRowsFromA1ThenAnEmptyLine) {
    testing::internal::CaptureStdout();
    // Rank 1 is printed first with the a-file on the left, so a1 and c1 give 10100000 and h8 ends
    // the last row.
    printBitboard(squareBB[A1] | squareBB[C1] | squareBB[H8]);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "10100000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000001\n\n");
}
