/*
 * Checks the constant texts and the precomputed square masks. Expected masks are mostly spelled
 * out square by square, so the tables are not compared with themselves. Hand-picked squares cover
 * edges and corners, then loops over the board check the relations between tables: colour
 * mirroring, empty entries for the none values, and pawn captures made by shifting.
 */
#include "common/Constants.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Builds a mask from squares 0 to 63, without relying on the squareBB table. NO_SQUARE must not be
// passed, as shifting a 64-bit value by 64 is undefined.
Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    for (int s : list) b |= Bitboard(1) << s;
    return b;
}

// One bit per rank, eight apart. Shifting left by n moves the whole file n files to the right, so
// fileA << 1 is the b-file.
constexpr Bitboard fileA = 0x0101010101010101ULL;

}  // namespace

TEST(Constants, Texts) {
    ASSERT_EQ(commandWords.size(), 13u);
    EXPECT_EQ(commandWords[0], "none");
    EXPECT_EQ(commandWords[7], "go");
    EXPECT_EQ(commandWords[12], "unknow");
    EXPECT_EQ(engineBanner,
              std::string(engineName) + ". UCI chess engine by " + std::string(engineAuthor) + ". ");
    EXPECT_EQ(engineBanner.find(engineVersion), std::string_view::npos);
    EXPECT_EQ(benchmarkFens[11], startFen);
    EXPECT_EQ(defaultHashTableName, "DefaultHashTable");
}

TEST(Constants, SquareNamesFollowRankAndFile) {
    for (int s = 0; s < 64; ++s) {
        std::string expected{char('a' + fileOf[s]), char('1' + rankOf[s])};
        EXPECT_EQ(squareNames[s], expected);
    }
    EXPECT_EQ(squareNames[A1], "a1");
    EXPECT_EQ(squareNames[H1], "h1");
    EXPECT_EQ(squareNames[A8], "a8");
    EXPECT_EQ(squareNames[NO_SQUARE], "");
}

TEST(Constants, LineAndSpanMasks) {
    // Line masks leave out the square itself. Passed spans cover the own and adjacent files
    // strictly ahead, while support spans cover only the adjacent files and run backwards from the
    // square's own rank: white e3 gives d1 to d3 and f1 to f3. Queen-side castling also needs the
    // b-file square empty, though the king never crosses it.
    struct Case {
        const char* name;
        Bitboard actual, expected;
    } cases[] = {
        {"rank a1", rankMask[A1], squares({B1, C1, D1, E1, F1, G1, H1})},
        {"file e4", fileMask[E4], squares({E1, E2, E3, E5, E6, E7, E8})},
        {"diagonal a8", diagonalMask[A8], 0},
        {"diagonal h1", diagonalMask[H1], 0},
        {"anti-diagonal a1", antiDiagonalMask[A1], 0},
        {"diagonal d4", diagonalMask[D4], squares({A1, B2, C3, E5, F6, G7, H8})},
        {"anti-diagonal d4", antiDiagonalMask[D4], squares({A7, B6, C5, E3, F2, G1})},
        {"adjacent a5", adjacentFiles[A5], fileA << 1},
        {"adjacent d5", adjacentFiles[D5], (fileA << 2) | (fileA << 4)},
        {"adjacent h1", adjacentFiles[H1], fileA << 6},
        {"passed white e7", passedSpan[WHITE][E7], squares({D8, E8, F8})},
        {"passed white e8", passedSpan[WHITE][E8], 0},
        {"passed black e2", passedSpan[BLACK][E2], squares({D1, E1, F1})},
        {"passed white a6", passedSpan[WHITE][A6], squares({A7, B7, A8, B8})},
        {"forward white e2", forwardFile[WHITE][E2], squares({E3, E4, E5, E6, E7, E8})},
        {"forward black e2", forwardFile[BLACK][E2], squares({E1})},
        {"support white e1", supportSpan[WHITE][E1], squares({D1, F1})},
        {"support white e3", supportSpan[WHITE][E3], squares({D1, D2, D3, F1, F2, F3})},
        {"support black e6", supportSpan[BLACK][E6], squares({D6, D7, D8, F6, F7, F8})},
        {"support white h2", supportSpan[WHITE][H2], squares({G1, G2})},
        {"castle white king side", castleEmpty[WHITE][CASTLE_KING_SIDE], squares({F1, G1})},
        {"castle white queen side", castleEmpty[WHITE][CASTLE_QUEEN_SIDE], squares({B1, C1, D1})},
        {"castle black both", castleEmpty[BLACK][CASTLE_BOTH], squares({B8, C8, D8, F8, G8})},
        {"castle black none", castleEmpty[BLACK][CASTLE_NONE], 0},
        {"rank 7 white", relativeRank7[WHITE], 0xFFULL << 48},
        {"rank 7 black", relativeRank7[BLACK], 0xFFULL << 8},
        {"rank 8 white", relativeRank8[WHITE], 0xFFULL << 56},
        {"rank 8 black", relativeRank8[BLACK], 0xFFULL},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Lookups with a none value must yield an empty mask, so callers can index with NO_SQUARE or
// NO_COLOUR and get no squares.
TEST(Constants, NoSquareAndNoColourEntriesAreEmpty) {
    for (const auto* table : {&rankMask, &fileMask, &diagonalMask, &antiDiagonalMask, &adjacentFiles})
        EXPECT_EQ((*table)[NO_SQUARE], 0u);
    for (const auto* table : {&passedSpan, &forwardFile, &supportSpan}) {
        for (int c : {WHITE, BLACK}) EXPECT_EQ((*table)[c][NO_SQUARE], 0u);
        for (int s = 0; s <= NO_SQUARE; ++s) EXPECT_EQ((*table)[NO_COLOUR][s], 0u);
    }
}

// Both colours' masks are mirror images of each other.
TEST(Constants, SpansMirrorBetweenColours) {
    auto mirror = [](Bitboard b) {
        Bitboard m = 0;
        for (int s = 0; s < 64; ++s)
            if (b & squareBB[s]) m |= squareBB[flipSquare[s]];
        return m;
    };
    for (int s = 0; s < 64; ++s) {
        // The square is flipped on the way in and the mask on the way out: black's span from e2 is
        // white's span from e7 turned upside down.
        EXPECT_EQ(passedSpan[BLACK][s], mirror(passedSpan[WHITE][flipSquare[s]]));
        EXPECT_EQ(forwardFile[BLACK][s], mirror(forwardFile[WHITE][flipSquare[s]]));
        EXPECT_EQ(supportSpan[BLACK][s], mirror(supportSpan[WHITE][flipSquare[s]]));
        // Seven other squares on the rank and seven on the file. They cannot overlap, because the
        // only common square is the one left out.
        EXPECT_EQ(popCount(rankMask[s] | fileMask[s]), 14);
    }
}

// The shifted masks must give each pawn exactly its capture squares on the
// ranks pawns can stand on, without wrapping across the a- and h-files.
TEST(Constants, PawnCaptureMasksMatchPawnAttacks) {
    EXPECT_EQ(pawnCaptureMask[0], 0x01FEFEFEFEFEFE01ULL);
    EXPECT_EQ(pawnCaptureMask[1], 0x807F7F7F7F7F7F80ULL);
    // The outer ranks are skipped because the masks keep only a single corner bit there.
    for (int s = A2; s <= H7; ++s) {
        Bitboard p = squareBB[s];
        // Mask 0 drops the a-file and mask 1 the h-file. From a2 (8), a shift by 7 would land on
        // h2 (15), so mask 0 removes that pawn, while the shift by 9 correctly reaches b3 (17).
        Bitboard white = ((p & pawnCaptureMask[1]) << 9) | ((p & pawnCaptureMask[0]) << 7);
        Bitboard black = ((p & pawnCaptureMask[0]) >> 9) | ((p & pawnCaptureMask[1]) >> 7);
        EXPECT_EQ(white, pawnAttacks[WHITE][s]) << squareNames[s];
        EXPECT_EQ(black, pawnAttacks[BLACK][s]) << squareNames[s];
    }
}
