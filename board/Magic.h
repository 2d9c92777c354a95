// Sliding-piece attacks by magic bitboards: the relevant occupancy of a square
// times the square's multiplier, shifted right, indexes that square's block of
// precomputed attack sets.
#pragma once

#include <array>
#include <cstdint>

#include "common/Types.h"

namespace magic_detail {

// Squares along the given directions, without the square and without the
// last square of each line (an edge piece never changes the attack set).
constexpr Bitboard relevantMask(int square, const int (&dirs)[4][2]) {
    Bitboard mask = 0;
    for (const auto& d : dirs) {
        int r = square / 8 + d[0], f = square % 8 + d[1];
        while (r + d[0] >= 0 && r + d[0] < 8 && f + d[1] >= 0 && f + d[1] < 8) {
            mask |= Bitboard(1) << (r * 8 + f);
            r += d[0];
            f += d[1];
        }
    }
    return mask;
}

constexpr int bishopDirs[4][2] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
constexpr int rookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

constexpr int bitCount(Bitboard b) {
    int n = 0;
    for (; b; b &= b - 1) ++n;
    return n;
}

}  // namespace magic_detail

inline constexpr std::array<Bitboard, 64> bishopMasks = [] {
    std::array<Bitboard, 64> t{};
    for (int s = 0; s < 64; ++s) t[s] = magic_detail::relevantMask(s, magic_detail::bishopDirs);
    return t;
}();

inline constexpr std::array<Bitboard, 64> rookMasks = [] {
    std::array<Bitboard, 64> t{};
    for (int s = 0; s < 64; ++s) t[s] = magic_detail::relevantMask(s, magic_detail::rookDirs);
    return t;
}();

inline constexpr std::array<int, 64> bishopShifts = [] {
    std::array<int, 64> t{};
    for (int s = 0; s < 64; ++s) t[s] = 64 - magic_detail::bitCount(bishopMasks[s]);
    return t;
}();

// a8, b8, c8 and h8 use half-size blocks: their multipliers fold the subsets
// onto half the range without a harmful collision.
inline constexpr std::array<int, 64> rookShifts = [] {
    std::array<int, 64> t{};
    for (int s = 0; s < 64; ++s) t[s] = 64 - magic_detail::bitCount(rookMasks[s]);
    for (int s : {A8, B8, C8, H8}) ++t[s];
    return t;
}();

extern const std::array<Bitboard, 64> bishopMagics;
extern const std::array<Bitboard, 64> rookMagics;

extern Bitboard bishopAttackTable[5248];
extern Bitboard rookAttackTable[102400];
extern const Bitboard* bishopAttackPtr[64];
extern const Bitboard* rookAttackPtr[64];

// Fills both attack tables; call once at start-up before any lookup.
void initMagicAttacks();

// Attack sets by walking the lines (used to fill the tables and to check them).
Bitboard rookAttacksSlow(Square s, Bitboard occ);
Bitboard bishopAttacksSlow(Square s, Bitboard occ);

// s must be 0..63.
inline Bitboard bishopAttacks(Square s, Bitboard occ) {
    return bishopAttackPtr[s][((occ & bishopMasks[s]) * bishopMagics[s]) >> bishopShifts[s]];
}

inline Bitboard rookAttacks(Square s, Bitboard occ) {
    return rookAttackPtr[s][((occ & rookMasks[s]) * rookMagics[s]) >> rookShifts[s]];
}

inline Bitboard queenAttacks(Square s, Bitboard occ) { return bishopAttacks(s, occ) | rookAttacks(s, occ); }
