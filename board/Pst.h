// Piece-square values: one stored table per piece type from White's side,
// expanded at start-up into packed values per piece and blended values per
// game phase.
#pragma once

#include <array>

#include "common/Types.h"

extern const std::array<std::array<PackedScore, 65>, 7> pstByType;  // by PieceType, Square
extern PackedScore pstPacked[13][65];  // by Piece, Square; Black mirrored, same sign
extern int pstByPhase[33][13][65];     // by phase, Piece, Square

// The value of a piece on a square blended for a phase.
int pstValue(int piece, int square, int phase);

// Fills pstByPhase and pstPacked (called by initZobristAndPst).
void initPst();
