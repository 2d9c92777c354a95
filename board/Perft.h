// Move-path count over the generators, the legality test and make/unmake:
// the plain form the board tests and the benchmark use.
#pragma once

#include <cstdint>

class Board;
class MoveList;

// Leaves of the legal move tree `depth` plies deep (1 at depth 0). The last
// ply is counted without making its moves. The board is left as it was.
std::uint64_t perft(Board& board, int depth);

// Appends the legal moves of the side to move, in generator order, and
// stores in board.inCheck whether that side is in check.
void generateLegalMoves(Board& board, MoveList& legal);
