/*
 * Pins down the lookup tables behind bishop, rook and queen attacks. Masks, shifts, multipliers
 * and block layout are checked first, since a table index depends on them. The slow walk is
 * checked on hand-made positions and against the line masks, then serves as the reference for the
 * lookups. The tests only read global tables, which the fixture fills once before the first test
 * runs.
 */
#include "board/Magic.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "common/Constants.h"

namespace {

Bitboard squares(std::initializer_list<int> list) {
    Bitboard b = 0;
    // The cast must come before the shift, because a plain int 1 cannot be shifted as far as
    // square 63.
    for (int s : list) b |= Bitboard(1) << s;
    return b;
}

class MagicTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { initMagicAttacks(); }
};

// Calls f(subset) for every subset of mask (carry-rippler enumeration).
template <typename F>
void forEachSubset(Bitboard mask, F f) {
    Bitboard sub = 0;
    // Subtracting the mask borrows through the bits outside it, and the AND drops those again,
    // which gives the next larger subset. Mask 0b101 yields 0, 1, 4, 5, and then 5 - 5 = 0 ends
    // the loop. Testing at the bottom lets the empty subset through, even for an empty mask.
    do {
        f(sub);
        sub = (sub - mask) & mask;
    } while (sub);
}

}  // namespace

TEST_F(MagicTest, MasksLeaveOutTheSquareAndTheEdges) {
    EXPECT_EQ(bishopMasks[A1], squares({B2, C3, D4, E5, F6, G7}));
    EXPECT_EQ(rookMasks[A1], squares({B1, C1, D1, E1, F1, G1, A2, A3, A4, A5, A6, A7}));
    EXPECT_EQ(rookMasks[E4], squares({E2, E3, E5, E6, E7, B4, C4, D4, F4, G4}));
    int bishopEntries = 0, rookEntries = 0;
    for (int s = 0; s < 64; ++s) {
        bishopEntries += 1 << popCount(bishopMasks[s]);
        rookEntries += 1 << popCount(rookMasks[s]);
    }
    EXPECT_EQ(bishopEntries, 5248);
    EXPECT_EQ(rookEntries, 102400);
    EXPECT_EQ(popCount(bishopMasks[D4]), 9);
    EXPECT_EQ(popCount(bishopMasks[H8]), 6);
    EXPECT_EQ(popCount(rookMasks[H1]), 12);
}

TEST_F(MagicTest, ShiftsAndTheGivenMultipliers) {
    for (int s = 0; s < 64; ++s) EXPECT_EQ(bishopShifts[s], 64 - popCount(bishopMasks[s]));
    // A8 has 12 mask bits, so the plain shift would be 52. Shift 53 leaves an 11-bit index, so
    // 4096 occupancies must share 2048 entries, which works only where those sharing an entry have
    // equal attacks.
    struct Case {
        int square, shift;
        Bitboard magic;
    } halfBlocks[] = {
        {A8, 53, 0x00FFFCDDFCED714AULL},
        {B8, 54, 0x007FFCDDFCED714AULL},
        {C8, 54, 0x003FFFCDFFD88096ULL},
        {H8, 53, 0x0001FFFAABFAD1A2ULL},
    };
    for (const auto& c : halfBlocks) {
        EXPECT_EQ(rookShifts[c.square], c.shift) << squareNames[c.square];
        EXPECT_EQ(rookMagics[c.square], c.magic) << squareNames[c.square];
    }
    int plain = 0;
    for (int s = 0; s < 64; ++s) plain += rookShifts[s] == 64 - popCount(rookMasks[s]);
    EXPECT_EQ(plain, 60);
}

// Each block lies inside its table and no two blocks share an entry.
TEST_F(MagicTest, BlocksFitTheirTablesWithoutOverlap) {
    struct Layout {
        const Bitboard* const* start;
        const std::array<int, 64>* shifts;
        const Bitboard* table;
        int size;
    } layouts[] = {{bishopAttackPtr, &bishopShifts, bishopAttackTable, 5248},
                   {rookAttackPtr, &rookShifts, rookAttackTable, 102400}};
    for (const auto& l : layouts) {
        // Static keeps the large array off the stack, but its contents survive from the bishop
        // pass to the rook pass, hence the clearing.
        static bool used[102400];
        for (bool& u : used) u = false;
        for (int s = 0; s < 64; ++s) {
            long offset = l.start[s] - l.table;
            long size = 1L << (64 - (*l.shifts)[s]);
            // Both bounds are asserted before the loop because they also keep the index into used
            // within range.
            ASSERT_GE(offset, 0);
            ASSERT_LE(offset + size, l.size);
            for (long i = offset; i < offset + size; ++i) {
                ASSERT_FALSE(used[i]) << "square " << s;
                used[i] = true;
            }
        }
    }
}

TEST_F(MagicTest, SlowWalkExamples) {
    EXPECT_EQ(rookAttacksSlow(A1, 0), rankMask[A1] | fileMask[A1]);
    EXPECT_EQ(rookAttacksSlow(A1, squares({A4, D1})), squares({A2, A3, A4, B1, C1, D1}));
    EXPECT_EQ(bishopAttacksSlow(D4, 0), squares({A1, B2, C3, E5, F6, G7, H8, A7, B6, C5, E3, F2, G1}));
    // Blockers stop a line after themselves; the piece's own square is ignored.
    EXPECT_EQ(bishopAttacksSlow(C1, squares({C1, E3, A3})), squares({B2, A3, D2, E3}));
    for (int s = 0; s < 64; ++s) {
        EXPECT_EQ(rookAttacksSlow(s, 0), rankMask[s] | fileMask[s]);
        EXPECT_EQ(bishopAttacksSlow(s, 0), diagonalMask[s] | antiDiagonalMask[s]);
    }
}

// Every square and every occupancy of its mask, including the four rook
// squares whose blocks hold half as many entries as their masks have subsets.
// Each occupancy is also tried with every bit outside the mask set, which
// must not change the result.
TEST_F(MagicTest, LookupsMatchTheSlowWalkForEveryOccupancy) {
    for (int s = 0; s < 64; ++s) {
        // A failed ASSERT returns from the lambda only, so the enumeration goes on with the next
        // occupancy.
        forEachSubset(bishopMasks[s], [&](Bitboard occ) {
            Bitboard expected = bishopAttacksSlow(s, occ);
            ASSERT_EQ(bishopAttacks(s, occ), expected) << squareNames[s] << " " << occ;
            ASSERT_EQ(bishopAttacks(s, occ | ~bishopMasks[s]), expected) << squareNames[s] << " " << occ;
        });
        forEachSubset(rookMasks[s], [&](Bitboard occ) {
            Bitboard expected = rookAttacksSlow(s, occ);
            ASSERT_EQ(rookAttacks(s, occ), expected) << squareNames[s] << " " << occ;
            ASSERT_EQ(rookAttacks(s, occ | ~rookMasks[s]), expected) << squareNames[s] << " " << occ;
        });
    }
}

TEST_F(MagicTest, QueenIsTheUnionAndEdgePiecesDoNotMatter) {
    Bitboard occ = squares({A8, H1, A1, D4, F6, B2, G1});
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(queenAttacks(s, occ), bishopAttacks(s, occ) | rookAttacks(s, occ)) << squareNames[s];
    // A8 and H1 are the last squares on their lines, attacked whether occupied or not, so the
    // result equals that of an empty board.
    EXPECT_EQ(rookAttacks(A1, squares({A8, H1, A1})), rankMask[A1] | fileMask[A1]);
    // From D4, 14 rook squares plus 13 bishop squares.
    EXPECT_EQ(popCount(queenAttacks(D4, 0)), 27);
}
