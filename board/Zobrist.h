// Hash keys of the position parts, drawn once at start-up.
#pragma once

#include <cstdint>

extern std::uint64_t zobristPieceSquare[13][65];  // by Piece, Square (NO_PIECE and NO_SQUARE drawn too)
extern std::uint64_t zobristSide[3];              // by Colour; NO_COLOUR is 0
extern std::uint64_t zobristEnPassant[8];         // by file of the en-passant square
extern std::uint64_t zobristCastling[16];         // by castleIndex
extern std::uint64_t zobristExclusion;            // marks searches that exclude one move

// Draws every key in a fixed order and then builds the piece-square tables.
// Call once, after seedRandom.
void initZobristAndPst();
