// The quiescence search: captures, promotions and, at its first level, quiet
// checks below the horizon of the main search, with stand pat and delta
// pruning.
#include <algorithm>

#include "common/Constants.h"

#include "search/Engine.h"
#include "search/Search.h"
#include "search/TranspositionTable.h"

namespace {

// Depth of the table entries that hold only an evaluation.
constexpr int evalOnlyDepth = -100;

}  // namespace

// Negamax: the score is from the side to move's view and may fall outside the window. The caller
// sets board->inCheck for the side to move beforehand, and must discard the 0 returned after a
// stop.
int Search::quiescence(Board* board, const MoveInfo* prev, int alpha, int beta, int qdepth, int ply,
                       bool pv) {
    (void)prev;
    if (stopNow()) return 0;
    if (board->isDraw()) return 0;
    if (ply > 98) return 0;

    const std::uint64_t key = board->key();
    Move hashMove = noMove;
    TTEntry entry;
    const bool hit = table().probe(key, entry, ply);
    if (hit) {
        hashMove = hashMoveOf(entry);
        // Nodes below the first level store depth -1, so an entry from one can cut at qdepth -3
        // but not at qdepth 0, where quiet checks are also tried.
        if (!pv && entry.depth >= qdepth &&
            (((entry.flags & BOUND_LOWER) && entry.score >= beta) ||
             ((entry.flags & BOUND_UPPER) && entry.score <= alpha)))
            return entry.score;
    }

    const bool inCheck = board->inCheck;
    int staticEval;
    int best;
    int curAlpha;
    // In check there is no standing pat: best starts at -infinity, and that staticEval later keeps
    // EVAL_VALID out of the stored flags.
    if (inCheck) {
        staticEval = -infinity;
        best = -infinity;
        curAlpha = alpha;
    } else {
        staticEval = (hit && (entry.flags & EVAL_VALID)) ? entry.eval : eval.evaluate(board, alpha, beta);
        if (staticEval >= beta) {
            // Stored only on a miss, so an entry already found for this position keeps its bound
            // and move.
            if (!hit) table().store(key, staticEval, staticEval, evalOnlyDepth, ply, EVAL_VALID, noMove);
            return staticEval;
        }
        // A pawn about to promote can swing the score by far more than a piece.
        const int margin = board->hasPawnOnSeventh() ? 1900 : 950;
        // With alpha 1100 and margin 950, an evaluation of 100 is below 150 and is pruned; with
        // margin 1900 the threshold is -800 and the search goes on.
        if (staticEval < alpha - margin && !pv && isNoMove(hashMove) && board->phase <= 25 &&
            beta >= -pruneBound && beta <= pruneBound) {
            if (!hit) table().store(key, alpha, staticEval, evalOnlyDepth, ply, EVAL_VALID, noMove);
            return alpha;
        }
        best = staticEval;
        curAlpha = pv ? std::max(alpha, staticEval) : alpha;
    }

    const int evalFlag = staticEval != -infinity ? EVAL_VALID : 0;
    const int storeDepth = qdepth == 0 ? 0 : -1;
    Move bestMove = noMove;
    int moveCount = 0;
    MoveList list;
    for (;;) {
        const Move* picked = nextQuiescenceMove(*board, list, hashMove, ply, qdepth);
        if (isNoMove(*picked)) break;
        const Move m = *picked;
        ++nodes;
        // Counted before the skips below, so a checked side whose moves are all skipped is not
        // scored as mated.
        ++moveCount;

        if (!inCheck && !pv && !sameMove(m, hashMove) && m.kind == LOSING_CAPTURE && qdepth < 0) continue;
        const int promoted = typeOf[m.promotion];
        if (promoted == ROOK || promoted == BISHOP) continue;

        UndoRecord undo;
        board->makeMove(m, undo);
        const int side = board->sideToMove;
        const bool givesCheck = board->isAttacked(side, board->kingSquare[side]);
        // Must be set before the recursion, which reads it to choose between evasions and standing
        // pat.
        board->inCheck = givesCheck;
        if (promoted == KNIGHT && !givesCheck) {
            board->unmakeMove(undo);
            continue;
        }
        const MoveInfo child = {false, m, false};
        const int v = -quiescence(board, &child, -beta, -curAlpha, qdepth - 1, ply + 1, pv);
        board->unmakeMove(undo);
        // Tested after unmakeMove, so the board is restored, and before v is used, so an aborted
        // score never reaches the table.
        if (stopNow()) return 0;

        if (v >= beta) {
            table().store(key, v, staticEval, storeDepth, ply, BOUND_LOWER | evalFlag, m);
            return v;
        }
        if (v > best) {
            best = v;
            if (v > curAlpha) {
                curAlpha = v;
                bestMove = m;
            }
        }
    }

    if (moveCount == 0 && inCheck) return ply - infinity;
    // Compared with the original alpha, not curAlpha: in a pv node with alpha 20 and evaluation 50
    // that no move improves, 50 is stored as exact without a move.
    if (best > alpha)
        table().store(key, best, staticEval, storeDepth, ply, BOUND_EXACT | evalFlag, bestMove);
    else
        table().store(key, best, staticEval, storeDepth, ply, BOUND_UPPER | evalFlag, noMove);
    return best;
}
