// The legal moves of a position as a plain list, for judging what the engine
// plays and for walking move trees in tests.
#pragma once

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Perft.h"

inline std::vector<Move> legalMoves(Board& board) {
    MoveList list;
    generateLegalMoves(board, list);
    return std::vector<Move>(list.moves, list.moves + list.count);
}

inline const Move* findMove(const std::vector<Move>& moves, const std::string& text) {
    for (const Move& m : moves)
        if (m.toString() == text) return &m;
    return nullptr;
}
