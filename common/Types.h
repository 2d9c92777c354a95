// Encodings of squares, pieces, colours and castling rights, and the small
// constant lookup tables on them. Every table is a compile-time constant, so
// nothing depends on the order in which translation units start.
#pragma once

#include <array>
#include <cstdint>

using Bitboard = std::uint64_t;
using Square = int;
using Piece = int;
using PieceType = int;
using Colour = int;
using PackedScore = int;

// Squares: rank * 8 + file, a1 = 0 ... h8 = 63.
// clang-format off
enum : int {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
    // Equals 64, which is why square tables have 65 entries: an absent square is still a valid
    // index.
    NO_SQUARE
};
// clang-format on

enum : int { WHITE = 0, BLACK = 1, NO_COLOUR = 2 };

enum : int { PAWN = 0, KNIGHT, BISHOP, ROOK, QUEEN, KING, NO_PIECE_TYPE };

enum : int {
    // A piece is colour * 6 + type, so BLACK_ROOK is 6 + 3 = 9. The tables colourOf, typeOf,
    // pieceOf, pieceLetters and pieceValue all rely on this order and must change with it.
    WHITE_PAWN = 0,
    WHITE_KNIGHT,
    WHITE_BISHOP,
    WHITE_ROOK,
    WHITE_QUEEN,
    WHITE_KING,
    BLACK_PAWN,
    BLACK_KNIGHT,
    BLACK_BISHOP,
    BLACK_ROOK,
    BLACK_QUEEN,
    BLACK_KING,
    NO_PIECE
};

// Bit flags: CASTLE_BOTH is the king-side bit and the queen-side bit together.
enum : int { CASTLE_NONE = 0, CASTLE_KING_SIDE = 1, CASTLE_QUEEN_SIDE = 2, CASTLE_BOTH = 3 };

namespace detail {

constexpr bool onBoard(int rank, int file) { return rank >= 0 && rank < 8 && file >= 0 && file < 8; }

// A square off the board gives an empty set, so steps across an edge vanish instead of wrapping to
// the other side.
constexpr Bitboard bit(int rank, int file) {
    return onBoard(rank, file) ? Bitboard(1) << (rank * 8 + file) : 0;
}

// Builds attack sets from pairs of rank step and file step. For a knight on a1 only {1, 2} and {2,
// 1} stay on the board, giving c2 and b3.
template <int N>
constexpr std::array<Bitboard, 65> leaperTable(const int (&steps)[N][2]) {
    std::array<Bitboard, 65> table{};
    for (int s = 0; s < 64; ++s)
        for (const auto& step : steps) table[s] |= bit(s / 8 + step[0], s % 8 + step[1]);
    return table;
}

constexpr int knightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kingSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

constexpr std::array<std::array<Bitboard, 65>, 2> makePawnAttacks() {
    std::array<std::array<Bitboard, 65>, 2> table{};
    for (int s = 0; s < 64; ++s) {
        int r = s / 8, f = s % 8;
        // A pawn on its last rank attacks nothing, and bit drops the capture that leaves the
        // board: White's a2 attacks b3 only.
        if (r < 7) table[WHITE][s] = bit(r + 1, f - 1) | bit(r + 1, f + 1);
        if (r > 0) table[BLACK][s] = bit(r - 1, f - 1) | bit(r - 1, f + 1);
    }
    return table;
}

constexpr std::array<std::array<Bitboard, 65>, 2> makePawnPushes() {
    std::array<std::array<Bitboard, 65>, 2> table{};
    for (int s = 0; s < 64; ++s) {
        int r = s / 8, f = s % 8;
        // Adds the double step from the starting rank. Occupancy plays no part, so e2 gives both
        // e3 and e4 even when e3 is blocked.
        if (r < 7) table[WHITE][s] = bit(r + 1, f) | (r == 1 ? bit(3, f) : 0);
        if (r > 0) table[BLACK][s] = bit(r - 1, f) | (r == 6 ? bit(4, f) : 0);
    }
    return table;
}

// The rule is called for real squares only; the NO_SQUARE entry is given separately.
template <typename F>
constexpr std::array<int, 65> squareTable(F rule, int noSquare) {
    std::array<int, 65> table{};
    for (int s = 0; s < 64; ++s) table[s] = rule(s);
    table[NO_SQUARE] = noSquare;
    return table;
}

}  // namespace detail

// NO_SQUARE maps to 8, one past the real ranks and files, so it must not be used to index an
// eight-entry array such as fileBB.
inline constexpr std::array<int, 65> rankOf = detail::squareTable([](int s) { return s / 8; }, 8);
inline constexpr std::array<int, 65> fileOf = detail::squareTable([](int s) { return s % 8; }, 8);
// Mirrors the rank and keeps the file: a1 = 0 becomes (7 - 0) * 8 + 0 = 56, which is a8. Applying
// it twice gives the square back.
inline constexpr std::array<int, 65> flipSquare =
    detail::squareTable([](int s) { return (7 - s / 8) * 8 + s % 8; }, NO_SQUARE);

// The NO_SQUARE entry is empty, so a test against a missing square is simply false.
inline constexpr std::array<Bitboard, 65> squareBB = [] {
    std::array<Bitboard, 65> table{};
    for (int s = 0; s < 64; ++s) table[s] = Bitboard(1) << s;
    return table;
}();

inline constexpr std::array<int, 13> colourOf = {WHITE, WHITE, WHITE, WHITE, WHITE, WHITE,    BLACK,
                                                 BLACK, BLACK, BLACK, BLACK, BLACK, NO_COLOUR};
inline constexpr std::array<int, 13> typeOf = {PAWN,   KNIGHT, BISHOP, ROOK,  QUEEN, KING,         PAWN,
                                               KNIGHT, BISHOP, ROOK,   QUEEN, KING,  NO_PIECE_TYPE};

// By Colour, then PieceType; a missing colour or type yields NO_PIECE.
inline constexpr std::array<std::array<int, 7>, 3> pieceOf = {{
    {WHITE_PAWN, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING, NO_PIECE},
    {BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING, NO_PIECE},
    {NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE},
}};

// Indexed by Piece, with the space for NO_PIECE.
inline constexpr char pieceLetters[] = "PNBRQKpnbrqk ";

inline constexpr std::array<int, 13> pieceValue = {100, 415, 420, 640,  1280,  15000, 100,
                                                   415, 420, 640, 1280, 15000, 0};

// By PieceType. Pawns and kings do not count; a full set of the others weighs 4 + 4 + 8 + 8 = 24
// per side.
inline constexpr std::array<int, 7> phaseWeight = {0, 2, 2, 4, 8, 0, 0};

// Packs two castling-rights values as first * 4 + second: 2 and 3 give 11. The results 0 to 15 fit
// the index range of zobristCastling.
inline constexpr std::array<std::array<int, 4>, 4> castleIndex = {{
    {0, 1, 2, 3},
    {4, 5, 6, 7},
    {8, 9, 10, 11},
    {12, 13, 14, 15},
}};

inline constexpr std::array<Bitboard, 65> knightAttacks = detail::leaperTable(detail::knightSteps);
inline constexpr std::array<Bitboard, 65> kingAttacks = detail::leaperTable(detail::kingSteps);
inline constexpr std::array<std::array<Bitboard, 65>, 2> pawnAttacks = detail::makePawnAttacks();
inline constexpr std::array<std::array<Bitboard, 65>, 2> pawnPushes = detail::makePawnPushes();

// King-step distance between two squares; NO_SQUARE counts as rank 8, file 8.
extern int distanceTable[65][65];
// Must run before squareDistance is used; until then the table holds zeros.
void initSquareDistance();
inline int squareDistance(int a, int b) { return distanceTable[a][b]; }

// Diagnostic: the set as eight lines of 0/1 in square order a1..h8, then an empty line.
void printBitboard(Bitboard b);

// Bit helpers: compiler builtins, single instructions where the target has them.
inline int popCount(Bitboard b) { return __builtin_popcountll(b); }
// The set must not be empty: the builtin's result for zero is undefined. The same holds for
// popLsb.
inline Square lsb(Bitboard b) { return __builtin_ctzll(b); }
inline Square popLsb(Bitboard& b) {
    Square s = __builtin_ctzll(b);
    // Clears the lowest set bit: binary 1100 returns 2 and leaves 1000.
    b &= b - 1;
    return s;
}
