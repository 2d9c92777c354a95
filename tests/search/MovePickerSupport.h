// Helpers of the move-ordering and picker tests: the start-up tables, boards
// from FEN texts, moves by their text, a reference list of legal moves, and a
// picker drained to its end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "board/Random.h"
#include "board/StartupTables.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "search/MovePicker.h"
#include "search/Search.h"

namespace pickertest {

// The board of a FEN with inCheck set, as a search node sets it.
inline Board boardFrom(const std::string& fen) {
    initStartupTables();
    Board board;
    const std::string fault = board.setFen(fen);
    EXPECT_EQ(fault, "") << fen;
    board.inCheck = board.isAttacked(board.sideToMove, board.kingSquare[board.sideToMove]);
    return board;
}

// Every pseudo-legal move of the side to move, as the generators give it.
inline std::vector<Move> pseudoLegal(const Board& board) {
    MoveList list;
    board.genCaptures(list, board.sideToMove);
    board.genQuiets(list, board.sideToMove);
    return std::vector<Move>(list.moves, list.moves + list.count);
}

// The legal moves, judged by making each move and testing the mover's king:
// independent of the pickers, the evasion generator and isLegal.
inline std::vector<Move> legalMoves(const Board& position) {
    Board board = position;
    std::vector<Move> legal;
    for (const Move& m : pseudoLegal(board)) {
        UndoRecord undo;
        const int side = board.sideToMove;
        board.makeMove(m, undo);
        if (!board.isAttacked(side, board.kingSquare[side])) legal.push_back(m);
        board.unmakeMove(undo);
    }
    return legal;
}

// The generated move with this text; fails the test when there is none.
inline Move moveOf(const Board& board, const std::string& text) {
    for (const Move& m : pseudoLegal(board))
        if (m.toString() == text) return m;
    ADD_FAILURE() << "no move " << text;
    return emptyMove;
}

inline std::vector<std::string> texts(const std::vector<Move>& moves) {
    std::vector<std::string> result;
    for (const Move& m : moves) result.push_back(m.toString());
    return result;
}

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A new list's entries hold whatever the memory held; garbage >= 0 fills
// every byte of them with that value, to show that none is read.
inline void fillEntries(MoveList& list, int garbage) {
    if (garbage >= 0) std::memset(static_cast<void*>(list.moves), garbage, sizeof list.moves);
}

// Asks the main picker for moves until it gives the empty move.
inline std::vector<Move> drainMain(const Board& board, const Move& hashMove, int ply,
                                   std::vector<const Move*>* where = nullptr, int garbage = -1) {
    MoveList list;
    fillEntries(list, garbage);
    std::vector<Move> out;
    for (int guard = 0; guard < 1000; ++guard) {
        const Move* m = globalSearch.nextMove(board, list, hashMove, ply);
        if (isNoMove(*m)) {
            EXPECT_EQ(list.stage, STAGE_DONE);
            EXPECT_EQ(m, &globalSearch.noMove);
            return out;
        }
        out.push_back(*m);
        if (where) where->push_back(m);
    }
    ADD_FAILURE() << "the picker never ends";
    return out;
}

inline std::vector<Move> drainQuiescence(const Board& board, const Move& hashMove, int ply, int qdepth,
                                         int garbage = -1) {
    MoveList list;
    fillEntries(list, garbage);
    std::vector<Move> out;
    for (int guard = 0; guard < 1000; ++guard) {
        const Move* m = globalSearch.nextQuiescenceMove(board, list, hashMove, ply, qdepth);
        if (isNoMove(*m)) {
            EXPECT_EQ(list.stage, STAGE_DONE);
            return out;
        }
        out.push_back(*m);
    }
    ADD_FAILURE() << "the picker never ends";
    return out;
}

// Killer and history tables as a search start leaves them.
inline void clearOrderingTables() {
    for (auto& row : globalSearch.history)
        for (int& h : row) h = 0;
    for (int ply = 0; ply < 100; ++ply) globalSearch.killers[ply][0] = globalSearch.killers[ply][1] = Move{};
}

}  // namespace pickertest
