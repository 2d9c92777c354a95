// Texts and bitboard masks shared by every subsystem: all compile-time
// constants, in place before main starts and never written.
#pragma once

#include <array>
#include <string_view>

#include "common/Types.h"

inline constexpr std::array<std::string_view, 13> commandWords = {
    "none", "quit", "uci",   "ucinewgame", "isready", "position", "setoption",
    "go",   "stop", "perft", "ponderhit",  "test",    "unknow"};

inline constexpr std::string_view engineName = "Kestovar";
inline constexpr std::string_view engineAuthor = "Talvenor";
inline constexpr std::string_view engineVersion = "3.1.7 VX";
inline constexpr std::string_view engineBanner = "Kestovar. UCI chess engine by Talvenor. ";

// Indexed by square number, a1 = 0 to h8 = 63, with one more entry for NO_SQUARE.
inline constexpr std::array<std::string_view, 65> squareNames = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "a3",
    "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4", "a5", "b5",
    "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6", "a7", "b7", "c7",
    "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8", ""};

inline constexpr std::string_view startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

inline constexpr std::string_view defaultHashTableName = "DefaultHashTable";

inline constexpr std::array<std::string_view, 12> benchmarkFens = {
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "1q2r1k1/5pb1/2bppnp1/p1p5/Nr2PPP1/1BBP4/1PP4Q/2KR3R w - - 0 1",
    "1k1r3q/1ppn3p/p4b2/4p3/8/P2N2P1/1PP1R1BP/2K1Q3 w - - 0 1",
    "rn3rk1/pbppq1pp/1p2pb2/4N2Q/3PN3/3B4/PPP2PPP/R3K2R w KQ - 6 11",
    "1Q6/5kpp/2p4r/b4p2/P2R4/1N4P1/5PKP/4q3 b - - 0 1",
    "r1r2bk1/pp1n1p1p/2pqb1p1/3p4/1P1P4/1QN1PN2/P3BPPP/2RR2K1 w - - 0 1",
    "6k1/8/8/8/8/1p6/6K1/8 w - - 0 1",
    "8/1B3k2/4Rbp1/3Pp1p1/5p2/5P1P/3r2PK/8 b - - 0 1",
    "1r6/r7/2bkp3/1p1p1p1p/p1pP1PpP/P1P1P1B1/1PK4P/1N1B4 b - - 0 150",
    "8/8/8/8/3k4/1r6/6K1/8 w - - 0 1",
    "2n5/2P5/1Pk5/2B5/8/p7/8/1K6 b - - 2 86",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"};

namespace detail {

using SquareMasks = std::array<Bitboard, 65>;
using ColourSquareMasks = std::array<SquareMasks, 3>;

// The other squares of every square that satisfies `same(a, b)`.
template <typename F>
constexpr SquareMasks relationMask(F same) {
    // Starts out empty and the loops stop at 63, so the NO_SQUARE entry remains an empty set and
    // may be looked up without a special case.
    SquareMasks table{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b)
            if (a != b && same(a, b)) table[a] |= Bitboard(1) << b;
    return table;
}

// Squares of the given files on the ranks that `ranks(colour, ownRank, rank)` accepts.
template <typename F>
constexpr ColourSquareMasks spanMask(bool ownFile, bool sideFiles, F ranks) {
    // The colour loop covers White and Black only; the NO_COLOUR table and every NO_SQUARE entry
    // stay empty.
    ColourSquareMasks table{};
    for (int c = 0; c < 2; ++c)
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b) {
                // Compares files, not square numbers, so the board's edges do not touch: h1 = 7
                // and a2 = 8 are neighbours as numbers, but df is 0 - 7 = -7 and the pair is
                // rejected.
                int df = b % 8 - a % 8;
                bool file = (df == 0 && ownFile) || ((df == 1 || df == -1) && sideFiles);
                if (file && ranks(c, a / 8, b / 8)) table[c][a] |= Bitboard(1) << b;
            }
    return table;
}

// Strictly ahead from the colour's point of view: from rank index 3, White gets 4 to 7 and Black 0
// to 2.
constexpr bool inFront(int c, int own, int r) { return c == WHITE ? r > own : r < own; }
// The exact opposite of inFront, so a piece's own rank belongs here.
constexpr bool notInFront(int c, int own, int r) { return c == WHITE ? r <= own : r >= own; }

}  // namespace detail

inline constexpr detail::SquareMasks rankMask =
    detail::relationMask([](int a, int b) { return a / 8 == b / 8; });
inline constexpr detail::SquareMasks fileMask =
    detail::relationMask([](int a, int b) { return a % 8 == b % 8; });
// File minus rank is constant along these lines: c1 gives 2 - 0 and d2 gives 3 - 1.
inline constexpr detail::SquareMasks diagonalMask =
    detail::relationMask([](int a, int b) { return a % 8 - a / 8 == b % 8 - b / 8; });
// File plus rank is constant here: h1 gives 7 + 0 and g2 gives 6 + 1.
inline constexpr detail::SquareMasks antiDiagonalMask =
    detail::relationMask([](int a, int b) { return a % 8 + a / 8 == b % 8 + b / 8; });
// Whole neighbouring files, whatever the rank; squares on the a-file and h-file have just one such
// file.
inline constexpr detail::SquareMasks adjacentFiles = detail::relationMask([](int a, int b) {
    int df = a % 8 - b % 8;
    return df == 1 || df == -1;
});

// For a White pawn on e4 this is d5 to d8, e5 to e8 and f5 to f8. Without an enemy pawn there, no
// pawn can block it or capture it on its way.
inline constexpr detail::ColourSquareMasks passedSpan = detail::spanMask(true, true, detail::inFront);
// The own-file part of passedSpan: e5 to e8 for White on e4.
inline constexpr detail::ColourSquareMasks forwardFile = detail::spanMask(true, false, detail::inFront);
// Neighbouring files, level with the square or behind it: d1 to d4 and f1 to f4 for White on e4.
inline constexpr detail::ColourSquareMasks supportSpan = detail::spanMask(false, true, detail::notInFront);

// Indexed by colour: the seventh rank as that side sees it, which is rank 2 for Black.
inline constexpr std::array<Bitboard, 2> relativeRank7 = {0x00FF000000000000ULL, 0x000000000000FF00ULL};
inline constexpr std::array<Bitboard, 2> relativeRank8 = {0xFF00000000000000ULL, 0x00000000000000FFULL};

// Back-rank squares that must be empty to castle, by colour and CastleRights.
inline constexpr std::array<std::array<Bitboard, 4>, 2> castleEmpty = {{
    {0, 0x60ULL, 0x0EULL, 0x6EULL},
    {0, 0x60ULL << 56, 0x0EULL << 56, 0x6EULL << 56},
}};

// Indexed by capture direction, not by colour: on ranks 2 to 7, entry 0 drops the a-file for
// captures towards it, and entry 1 drops the h-file. Both colours need both entries. The bits on
// ranks 1 and 8 differ, but no pawn stands there.
inline constexpr std::array<Bitboard, 2> pawnCaptureMask = {0x01FEFEFEFEFEFE01ULL, 0x807F7F7F7F7F7F80ULL};
