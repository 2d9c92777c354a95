// The principal variation behind a root move, and the "info" report of it.
#include <cstdlib>
#include <string>

#include "common/Output.h"
#include "search/Engine.h"
#include "search/Search.h"
#include "search/TranspositionTable.h"
#include "uci/StringUtil.h"

namespace {

// The variation holds moves[0] to moves[maxPvMoves - 1].
constexpr int maxPvMoves = 100;

// Scores beyond 14700 either way become a count of moves rather than centipawns. A win of 14999
// gives (15001 - 14999) / 2 = mate 1 and 14997 gives mate 2. A loss of -14998 gives (-15000 +
// 14998) / 2 = mate -1. Exactly 14700 still prints as cp.
std::string scoreText(int score) {
    if (std::abs(score) > 14700) {
        const int moves = score > 0 ? (15001 - score) / 2 : (-15000 - score) / 2;
        return "mate " + StringUtil::intToString(moves);
    }
    return "cp " + StringUtil::intToString(score);
}

}  // namespace

// Expects the root move in pv.moves[0] and rebuilds the rest by playing it on the board and
// following the stored best move of each position reached. The moves are taken back in reverse
// before returning.
void Search::extractPv(Board* board, Pv& pv) {
    if (pv.isEmpty()) return;
    UndoRecord undo[maxPvMoves];
    int made = 0;
    int filled = 1;
    board->makeMove(pv.moves[0], undo[made++]);
    pv.length = 1;
    for (int i = 1;;) {
        TTEntry entry;
        if (!table().probe(board->key(), entry, i)) break;
        const Move move = hashMoveOf(entry);
        // The validity test reads inCheck for castling; keep it true to this position.
        board->inCheck = board->isAttacked(board->sideToMove, board->kingSquare[board->sideToMove]);
        // The table tells positions apart by the upper half of the key alone, and an entry may
        // hold no move, so the move must fit this position before it is played.
        if (!board->isValidMove(move)) break;
        if (board->isDraw()) {
            if (i != 1) break;
            // The reply to the root move stays on offer as the ponder move,
            // uncounted unless a further move follows.
            pv.moves[1] = move;
            filled = 2;
            board->makeMove(move, undo[made++]);
            i = 2;
            continue;
        }
        pv.moves[i] = move;
        pv.length = i + 1;
        filled = i + 1;
        board->makeMove(move, undo[made++]);
        // With the root move, at most maxPvMoves moves are made, which is exactly what undo can
        // hold.
        if (++i >= maxPvMoves) break;
    }
    while (made > 0) board->unmakeMove(undo[--made]);
    // Clears what an earlier, longer variation left behind, but keeps an uncounted ponder move.
    for (int k = filled; k < Pv::maxMoves; ++k) pv.moves[k] = emptyMove;
}

void Search::sendInfo(const Pv& pv, int score, int elapsed, int hashFull, int depth, int selDepth, int alpha,
                      int beta) {
    if (!printInfo || pv.isEmpty()) return;
    std::string scoreLine = scoreText(score);
    // A score on or outside the window is only a bound on the true value, so the report marks it
    // as such.
    if (score >= beta)
        scoreLine += " lowerbound";
    else if (score <= alpha)
        scoreLine += " upperbound";
    const std::int64_t nps = Search::nodesPerSecond(nodes, elapsed);
    const std::string depthText = StringUtil::intToString(depth);
    const std::string timeText = StringUtil::intToString(elapsed);
    const std::string nodesText = std::to_string(nodes);
    const std::string npsText = std::to_string(nps);

    std::string text = "info depth " + depthText + " seldepth " + StringUtil::intToString(selDepth) + "\n";
    text += "info depth " + depthText + " score " + scoreLine + " time " + timeText + " nodes " + nodesText +
            " nps " + npsText + " pv";
    for (int i = 0; i < pv.length && i < Pv::maxMoves; ++i) text += " " + pv.moves[i].toString();
    text += "\n";
    text += "info nodes " + nodesText + " time " + timeText + " nps " + npsText + " hashfull " +
            StringUtil::intToString(hashFull) + "\n";
    sendText(text);
}
