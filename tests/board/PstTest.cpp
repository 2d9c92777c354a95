/*
 * Checks the packed piece-square tables against fixed numbers and against the symmetries they must
 * keep. The fixture fills the tables once, and the tests then only read them. From there the
 * checks widen from single entries to whole-table mirror rules, then to sums over the start
 * position, and finally to the per-phase table derived from the packed halves.
 */
#include "board/Pst.h"

#include <gtest/gtest.h>

#include <string>

#include "board/Random.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "common/Score.h"

namespace {

class PstTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The generator is seeded first because the
    // Zobrist keys that the second call fills are drawn from it.
    static void SetUpTestSuite() {
        seedRandom();
        initZobristAndPst();
    }
};

}  // namespace

TEST_F(PstTest, AsymmetricEntriesSitOnTheRightSquares) {
    struct Case {
        const char* name;
        int piece, square, mg, eg;
    } cases[] = {
        {"white pawn a2", WHITE_PAWN, A2, -21, -5},      {"white pawn d7", WHITE_PAWN, D7, 10, -6},
        {"black pawn d2", BLACK_PAWN, D2, 10, -6},       {"black pawn a7", BLACK_PAWN, A7, -21, -5},
        {"white king a8", WHITE_KING, A8, 7, -52},       {"white king a1", WHITE_KING, A1, 46, -72},
        {"black king a8", BLACK_KING, A8, 46, -72},      {"white king g1", WHITE_KING, G1, 51, -49},
        {"black knight b8", BLACK_KNIGHT, B8, -40, -15}, {"white knight a8", WHITE_KNIGHT, A8, -118, -13},
        {"white bishop a1", WHITE_BISHOP, A1, -5, 0},    {"black rook h2", BLACK_ROOK, H2, -2, 1},
        {"white queen d1", WHITE_QUEEN, D1, -5, -6},     {"white pawn e1", WHITE_PAWN, E1, 0, 0},
        {"black pawn e8", BLACK_PAWN, E8, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mgValue(pstPacked[c.piece][c.square]), c.mg) << c.name;
        EXPECT_EQ(egValue(pstPacked[c.piece][c.square]), c.eg) << c.name;
    }
    EXPECT_EQ(pstPacked[BLACK_KNIGHT][B8], pstPacked[WHITE_KNIGHT][B1]);
}

TEST_F(PstTest, BlackMirrorsWhiteWithTheSameSignAndNoneIsZero) {
    for (int type = PAWN; type <= KING; ++type)
        for (int s = 0; s < 64; ++s) {
            EXPECT_EQ(pstPacked[type][s], pstByType[type][s]);
            // Adding 6 turns a white piece into the black one of the same type. The value is
            // mirrored but not negated, so both colours' sums count in their own favour.
            EXPECT_EQ(pstPacked[type + 6][s], pstPacked[type][flipSquare[s]]);
            EXPECT_EQ(pstPacked[type][s], pstPacked[type][s ^ 7]) << "rows are symmetric";
        }
    for (int s = 0; s <= NO_SQUARE; ++s) EXPECT_EQ(pstPacked[NO_PIECE][s], 0);
    for (int p = 0; p <= NO_PIECE; ++p) EXPECT_EQ(pstPacked[p][NO_SQUARE], 0);
    for (int s = 0; s <= NO_SQUARE; ++s) EXPECT_EQ(pstByType[NO_PIECE_TYPE][s], 0);
}

// In the start position both colours' sums are equal, as mirror images.
TEST_F(PstTest, StartPositionSums) {
    PackedScore sums[2] = {0, 0};
    std::string_view placement = startFen.substr(0, startFen.find(' '));
    // A FEN placement starts at a8, so the rank counts down from 7 while the file counts up.
    int rank = 7, file = 0;
    for (char ch : placement) {
        if (ch == '/') {
            --rank;
            file = 0;
        } else if (ch >= '1' && ch <= '8') {
            file += ch - '0';
        } else {
            int piece = static_cast<int>(std::string_view(pieceLetters).find(ch));
            sums[colourOf[piece]] += pstPacked[piece][rank * 8 + file++];
        }
    }
    for (int c : {WHITE, BLACK}) {
        EXPECT_EQ(mgValue(sums[c]), -164) << c;
        EXPECT_EQ(egValue(sums[c]), -131) << c;
    }
}

TEST_F(PstTest, PhaseTableBlendsTheHalves) {
    for (int p = 0; p <= NO_PIECE; ++p)
        for (int s = 0; s <= NO_SQUARE; ++s) {
            ASSERT_EQ(pstByPhase[0][p][s], mgValue(pstPacked[p][s]));
            ASSERT_EQ(pstByPhase[32][p][s], egValue(pstPacked[p][s]));
            ASSERT_EQ(pstByPhase[13][p][s], pstValue(p, s, 13));
        }
    // Phase 16 weighs both halves equally: 51 * 16 / 32 truncates to 25 and -49 * 16 / 32 to -24,
    // which sum to 1. Rounding down would give 0.
    EXPECT_EQ(pstByPhase[16][WHITE_KING][G1], 1);
    EXPECT_EQ(pstByPhase[16][BLACK_KING][G8], 1);
    EXPECT_EQ(pstValue(WHITE_KNIGHT, A8, 8), (24 * -118) / 32 + (8 * -13) / 32);
}
