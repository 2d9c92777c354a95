/*
 * Counts leaves and lists legal moves by generating pseudo-legal moves and keeping those that pass
 * isLegal. perft sets up one move list per ply and hands over to a recursion that makes and
 * unmakes moves on the caller's own board.
 */
#include "board/Perft.h"

#include <memory>

#include "board/Board.h"
#include "board/Move.h"

namespace {

// Every pseudo-legal move of the side to move, with inCheck made current.
void generateMoves(Board& board, MoveList& list) {
    const int side = board.sideToMove;
    board.inCheck = board.isAttacked(side, board.kingSquare[side]);
    board.genPseudoLegal(list);
}

// One list per ply, reused from node to node.
std::uint64_t perftNode(Board& board, int depth, MoveList* lists) {
    MoveList& list = lists[0];
    list.count = 0;
    generateMoves(board, list);

    std::uint64_t nodes = 0;
    const int count = static_cast<int>(list.count);
    // Depth must be at least 1 here, or this test would never stop the recursion; perft returns
    // early for smaller values.
    if (depth == 1) {
        for (int i = 0; i < count; ++i) nodes += board.isLegal(list.moves[i]);
        return nodes;
    }
    UndoRecord undo;
    for (int i = 0; i < count; ++i) {
        const Move& move = list.moves[i];
        if (!board.isLegal(move)) continue;
        board.makeMove(move, undo);
        nodes += perftNode(board, depth - 1, lists + 1);
        board.unmakeMove(undo);
    }
    return nodes;
}

}  // namespace

std::uint64_t perft(Board& board, int depth) {
    if (depth <= 0) return 1;
    const bool savedCheck = board.inCheck;
    // Depth 3 uses lists[0] to lists[2]: a child writes only past its parent's list, so the
    // parent's loop can go on.
    std::unique_ptr<MoveList[]> lists(new MoveList[depth]);
    std::uint64_t nodes = perftNode(board, depth, lists.get());
    // generateMoves overwrites inCheck at every node, so the caller's value is put back.
    board.inCheck = savedCheck;
    return nodes;
}

void generateLegalMoves(Board& board, MoveList& legal) {
    MoveList all;
    generateMoves(board, all);
    for (std::uint64_t i = 0; i < all.count; ++i)
        if (board.isLegal(all.moves[i])) legal.moves[legal.count++] = all.moves[i];
}
