// "perft": the leaf count of the legal move tree, through the same staged
// picker the search uses, on the game board.
#include <string>

#include "common/Output.h"
#include "search/Engine.h"
#include "search/MovePicker.h"
#include "search/Search.h"

namespace {
// The killer table covers plies 0..100, and no count that deep could finish.
constexpr int maxPerftDepth = 30;
}  // namespace

std::int64_t Search::perft(Board& board, int depth, int ply) {
    if (depth == 0) return 1;
    const std::int64_t startMs = ply == 1 ? nowMs() : 0;
    board.inCheck = board.isAttacked(board.sideToMove, board.kingSquare[board.sideToMove]);

    std::int64_t count = 0;
    MoveList list;
    UndoRecord undo;
    for (;;) {
        const Move* m = nextMove(board, list, noMove, ply);
        if (isNoMove(*m)) break;
        // Every move the picker hands out is legal, so the last level counts
        // its moves without playing them.
        if (depth == 1) {
            ++count;
            continue;
        }
        board.makeMove(*m, undo);
        count += perft(board, depth - 1, ply + 1);
        board.unmakeMove(undo);
    }

    if (ply == 1 && printInfo) {
        sendLine("Node count: " + std::to_string(count));
        sendLine("Time: " + std::to_string(nowMs() - startMs));
    }
    return count;
}

void Engine::perft() {
    if (depth < 0 || depth > maxPerftDepth) {
        sendLine("info string perft depth " + std::to_string(depth) + " is outside 0.." +
                 std::to_string(maxPerftDepth));
        return;
    }
    sendLine("info Executing perft...");
    const std::int64_t count = globalSearch.perft(board, depth, 1);
    sendLine("info Finished perft: " + std::to_string(count));
}
