// The search driver (iterative deepening, the root search) and the two main
// search nodes: the principal-variation node and the zero-window node.
#include "search/Search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/Constants.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/TranspositionTable.h"
#include "uci/StringUtil.h"

// Runs an alpha-beta search that makes and takes back moves on one board in place. A search starts
// in start, which resets the per-search state and calls think; think orders the legal root moves,
// then deepens ply by ply through rootSearch, whose children are pvSearch and zeroWindowSearch
// nodes ending in quiescence. The nodes work together through the Search record: the transposition
// table, killers, history, node count and the sticky stop flag. After a stop a node's return value
// means nothing, so callers test the flag before they use or store it. initReductions must have
// run before the first search.
int pvReduction[81][64];
int nonPvReduction[81][64];

// The product of the two logarithms grows slowly with both depth and move number. For depth 20 and
// move 30 it is 2.99 * 3.40 = 10.19, so x is 10 and the reductions are 3 in PV nodes and 5 in the
// others.
void initReductions() {
    for (int d = 0; d <= 80; ++d) {
        for (int m = 0; m < 64; ++m) {
            // The logarithm of 0 is minus infinity, so row 0 and column 0 are filled by hand.
            if (d == 0 || m == 0) {
                pvReduction[d][m] = nonPvReduction[d][m] = 0;
                continue;
            }
            const int x = static_cast<int>(
                std::floor(std::log(static_cast<double>(d)) * std::log(static_cast<double>(m))));
            // Integer division gives what x * 0.3333333333333333 truncates to in
            // double arithmetic (3 * that constant rounds to exactly 1), also on
            // 32-bit x86, whose x87 unit keeps the product just below 1 and would
            // build other tables, and so search other trees.
            pvReduction[d][m] = x / 3;
            nonPvReduction[d][m] = x / 2;
        }
    }
}

namespace {

// A table score outside this range is too near a mate for the singular test.
constexpr int singularRange = 1999;
// A previous iteration's score outside this range gets no aspiration window.
constexpr int aspirationRange = 1999;

// A node may make more moves than the tables have columns, and a requested
// depth may exceed their rows: the last column and row stand for the rest.
int reductionOf(const int (&table)[81][64], int depth, int moveNumber) {
    return table[std::min(depth, 80)][std::min(moveNumber, 63)];
}

// In check a node has no static evaluation and carries -infinity instead. Leaving EVAL_VALID off
// keeps a later probe from taking that marker for a real evaluation.
int evalFlag(int eval) { return eval != -Search::infinity ? EVAL_VALID : 0; }

// Call it right after makeMove, when the side to move is the opponent of the mover. The result
// also goes into board->inCheck, which the child node reads on entry instead of working it out, so
// the call has to come before the child is searched.
bool givesCheckNow(Board* board) {
    const int side = board->sideToMove;
    const bool check = board->isAttacked(side, board->kingSquare[side]);
    board->inCheck = check;
    return check;
}

// Judged after the move is made: a pawn arrived where no enemy pawn can stop
// it.
bool isPassedPawnMove(const Board& board, const Move& move) {
    const int piece = board.squares[move.to];
    // A pawn that has just promoted no longer stands here as a pawn, so promotions give false; the
    // callers test those separately.
    if (typeOf[piece] != PAWN) return false;
    const int colour = colourOf[piece];
    return (board.pieceBB[pieceOf[colour ^ 1][PAWN]] & passedSpan[colour][move.to]) == 0;
}

// Counts both sides together: a single knight of either colour is enough. In pure pawn endings
// zugzwang is common, and the pruning that assumes a move is worth having is switched off there.
bool hasPieces(const Board& board) {
    const Bitboard all = board.colourBB[WHITE] | board.colourBB[BLACK];
    const Bitboard pawnsAndKings = board.pieceBB[WHITE_PAWN] | board.pieceBB[BLACK_PAWN] |
                                   board.pieceBB[WHITE_KING] | board.pieceBB[BLACK_KING];
    return (all & ~pawnsAndKings) != 0;
}

// Judged before the move is made.
bool isCapture(const Board& board, const Move& move) {
    // An en passant capture lands on an empty square, so looking at the target alone would miss
    // it.
    return board.squares[move.to] != NO_PIECE || board.isEnPassantShape(move.from, move.to);
}

// The answer of a search stopped during the root ordering: the best of the
// moves scored before the stop, else the first legal move generated.
void bringBestScoredFirst(MoveList& list, std::uint64_t scored) {
    // The scored moves are the first ones of the list; the move whose search was cut is not
    // counted. With none scored the list stays in generated order.
    if (scored == 0) return;
    Move* best = std::max_element(list.moves, list.moves + scored,
                                  [](const Move& a, const Move& b) { return a.score < b.score; });
    // Brings the best move to the front and keeps the order of the others: A B C D with C best
    // becomes C A B D.
    std::rotate(list.moves, best, best + 1);
}

// Mate scores lie beyond the bound, such as 15000 - 40 = 14960 for a mate 40 plies from the root.
// Margins on a static evaluation say nothing about those, so the pruning rules stay off there.
bool inWindow(int beta) { return beta >= -Search::pruneBound && beta <= Search::pruneBound; }

// A move that reached beta, on the node's own position after the move is taken
// back.
void recordCutoff(Search& search, const Board& board, const Move& move, int depth, int ply) {
    search.updateKillers(board, move, ply);
    search.updateHistory(board, move, depth);
}

}  // namespace

// ---------------------------------------------------------------------------
// Driver

void Search::start(Board* board) {
    for (auto& row : history)
        for (int& h : row) h = 0;
    for (int ply = 0; ply < 100; ++ply) killers[ply][0] = killers[ply][1] = Move{0, 0, 0, 0, 0};
    for (std::int64_t& n : rootNodes) n = 0;
    rootMoves.count = 0;
    rootMoves.cursor = 0;
    nodes = 0;
    stopped = false;
    pastFirstIteration = false;
    // The root ordering polls the clock as the root moves will.
    nodeCheckMask = timeLimitMs.load(std::memory_order_relaxed) < 1001 ? 255 : 4095;
    // One reading serves both the start time and the deadlines, so they count from the same
    // moment.
    const std::int64_t now = clockUs();
    startMs = now / 1000;
    setDeadlines(now);
    lastScore = think(board);
    elapsedMs = nowMs() - startMs;
}

int Search::think(Board* board) {
    const int side = board->sideToMove;
    const int opponent = side ^ 1;
    board->inCheck = board->isAttacked(side, board->kingSquare[side]);

    int alpha = -infinity;
    int beta = infinity;
    aspirationDelta = 0;
    rootMoveInfo.realMove = false;
    Pv iterationPv;
    Pv lastPv;
    Move best = emptyMove;
    Move ponder = emptyMove;

    // Root moves, legal ones only, in generated order.
    {
        MoveList generated;
        if (board->inCheck) {
            board->genEvasions(generated, side);
        } else {
            const Bitboard own = board->colourBB[side];
            // Leaving out only the own pieces makes the piece generators below produce captures
            // and quiet moves in one call. Pawns need separate calls for the two.
            const Bitboard targets = ~own;
            const Bitboard empty = ~(own | board->colourBB[opponent]);
            board->genPawnCaptures(generated, side, board->colourBB[opponent]);
            board->genPawnPushes(generated, side, empty, board->pieceBB[pieceOf[side][PAWN]]);
            board->genKnightMoves(generated, side, targets, board->pieceBB[pieceOf[side][KNIGHT]]);
            board->genBishopMoves(generated, side, targets, board->pieceBB[pieceOf[side][BISHOP]]);
            board->genRookMoves(generated, side, targets, board->pieceBB[pieceOf[side][ROOK]]);
            board->genQueenMoves(generated, side, targets);
            board->genKingMoves(generated, side, targets);
            board->genCastling(generated, side);
        }
        rootMoves.count = 0;
        for (std::uint64_t i = 0; i < generated.count; ++i) {
            const Move& m = generated.moves[i];
            UndoRecord undo;
            board->makeMove(m, undo);
            // The generated moves may leave the own king attacked. side was read before the move,
            // so it still names the mover here.
            const bool legal = !board->isAttacked(side, board->kingSquare[side]);
            board->unmakeMove(undo);
            if (legal) rootMoves.moves[rootMoves.count++] = m;
        }
        rootMoves.cursor = 0;
    }

    // Order them by a quiescence search of each. Its full window makes this
    // the dearest step in a tactical position (seconds where iteration 1
    // then needs milliseconds), so "stop" and the hard limit may cut it short.
    std::uint64_t scored = 0;
    for (; scored < rootMoves.count; ++scored) {
        Move& m = rootMoves.moves[scored];
        const bool capture = isCapture(*board, m);
        // The exchange value has to be taken before makeMove, on the position the capture starts
        // from.
        const int see = capture ? eval.see(*board, m) : 0;
        UndoRecord undo;
        board->makeMove(m, undo);
        givesCheckNow(board);
        const MoveInfo info = {false, m, false};
        m.score = -quiescence(board, &info, -infinity, infinity, 0, 0, true);
        // rootSearch reduces only QUIET moves, so the kind must be set before the first iteration.
        // An even exchange, with a value of 0, counts as a good capture.
        if (m.kind == UNSCORED) m.kind = capture ? (see < 0 ? LOSING_CAPTURE : GOOD_CAPTURE) : QUIET;
        board->unmakeMove(undo);
        if (stopped) break;  // this move's score comes from a cut search
    }
    if (stopped)
        bringBestScoredFirst(rootMoves, scored);
    else
        rootMoves.sortByScore();

    int easyFrom = NO_SQUARE;
    int easyTo = NO_SQUARE;
    // A first move more than 500 ahead of the second, say 620 against 90, is remembered as an easy
    // move. If it stays best in the iterations that follow, the search may end at half the budget.
    if (rootMoves.count >= 2 && rootMoves.moves[0].score - rootMoves.moves[1].score > 500) {
        easyFrom = rootMoves.moves[0].from;
        easyTo = rootMoves.moves[0].to;
    }

    int scores[100] = {};
    int lastDepth = 0;
    const int deepest = std::min(maxDepth, maxIterations);
    for (int d = 1; d <= deepest && !stopped; ++d) {
        iterationPv.clear();
        seldepth = 0;
        bestMoveChanges[d] = 0;
        pastFirstIteration = d > 1;

        if (d > 5 && scores[d - 1] >= -aspirationRange && scores[d - 1] <= aspirationRange) {
            // The window follows how much the score has been moving. With last scores 30, 20 and
            // 40, the newest last, delta is max(20 + 10 / 2, 16) + 7 = 32 and the window is 8 to
            // 72. With steady scores delta is 23.
            const int delta = std::max(std::abs(scores[d - 1] - scores[d - 2]) +
                                           std::abs(scores[d - 2] - scores[d - 3]) / 2,
                                       16) +
                              7;
            aspirationDelta = delta;
            alpha = std::max(scores[d - 1] - delta, -infinity);
            beta = std::min(scores[d - 1] + delta, infinity);
        }

        // alpha and beta are passed by reference and come back as the window the iteration ended
        // with.
        const int score = rootSearch(board, &rootMoveInfo, alpha, beta, d, 0, iterationPv);
        const std::int64_t elapsed = nowMs() - startMs;

        // A later iteration that was cut is dropped whole: best, ponder and lastPv stay those of
        // the last one completed. stopNow polls again, so a stop request that arrives just after
        // rootSearch returns has the same effect.
        if (d != 1 && stopNow()) {
            lastDepth = d;
            break;
        }
        if (stopped) {
            // Iteration 1 was cut: a root move that raised alpha before the
            // stop is still the best searched move there is.
            if (!iterationPv.isEmpty()) {
                best = iterationPv.moves[0];
                ponder = iterationPv.moves[1];
            }
            lastDepth = d;
            break;
        }

        best = iterationPv.moves[0];
        ponder = iterationPv.moves[1];
        lastPv = iterationPv;
        scores[d] = score;

        // Both flags are read anew in each iteration because "ponderhit" can clear them while the
        // search runs, which turns it into a timed one.
        if (!fixedDepth.load(std::memory_order_relaxed) && !infinite.load(std::memory_order_relaxed)) {
            const std::int64_t limit = timeLimitMs.load(std::memory_order_relaxed);
            // Mate scores in three iterations running, for either side, are taken as settled.
            if (d > 5 && std::abs(scores[d]) > TranspositionTable::mateBound &&
                std::abs(scores[d - 1]) > TranspositionTable::mateBound &&
                std::abs(scores[d - 2]) > TranspositionTable::mateBound) {
                lastDepth = d;
                break;
            }
            // Looks at 26 scores, from d - 25 to d. The test d > 25 keeps the unused scores[0]
            // out: at d = 26 the range starts at scores[1].
            if (d > 25 && std::all_of(scores + d - 25, scores + d + 1, [](int s) { return s == 0; })) {
                lastDepth = d;
                break;
            }
            // Once another move has been best the easy move is forgotten for good, even if it
            // comes back later.
            if (d >= 2 && (best.from != easyFrom || best.to != easyTo)) easyFrom = easyTo = NO_SQUARE;
            if (d > 5) {
                // A single legal move will be played whatever its score, so iteration 6 is the
                // last.
                if (rootMoves.count == 1) {
                    lastDepth = d;
                    break;
                }
                // The easy move must also hold at least 85 percent of all nodes. With a limit of
                // 4000 ms the search can then end after 2000 ms.
                if (d > 7 && easyFrom != NO_SQUARE && best.from == easyFrom && best.to == easyTo &&
                    rootNodes[0] >= nodes * 85 / 100 && elapsed > limit / 2) {
                    lastDepth = d;
                    break;
                }
            }
            if (bestMoveChanges[d] > 0 && bestMoveChanges[d - 1] > 0 && d > 6 && d <= 39)
                engine->extendTime(d, bestMoveChanges);
            // The limit is loaded again rather than taken from the local copy, since it can change
            // during the search. Past 70 percent of the budget, 700 ms of 1000, no new iteration
            // is started.
            if (elapsed > timeLimitMs.load(std::memory_order_relaxed) * 70 / 100) {
                lastDepth = d;
                break;
            }
        }
        if (d + 1 > maxDepth) {
            lastDepth = d;
            break;
        }
        lastDepth = d;
    }

    // No iteration gave a move, because the stop came during the ordering or before iteration 1
    // raised alpha. The front of the root list is played then; with no legal move best stays
    // empty.
    if (isNoMove(best) && rootMoves.count > 0) {
        best = rootMoves.moves[0];
        ponder = noMove;
    }
    sendInfo(lastPv, best.score, static_cast<int>(nowMs() - startMs), engine->hashFull(), lastDepth, seldepth,
             alpha, beta);
    bestMove = best;
    ponderMove = ponder;
    return best.score;
}

// Goes over the root moves until a value fits the window. A fail high raises beta and repeats the
// same move; a pass in which no move raises alpha lowers alpha and repeats the whole list. Returns
// 0 after a stop, with the board restored.
int Search::rootSearch(Board* board, const MoveInfo* rootInfo, int& alpha, int& beta, int depth, int ply,
                       Pv& pv) {
    (void)rootInfo;
    const bool rootInCheck = board->inCheck;
    int a = alpha;
    int b = beta;
    int failHighs = 0;
    int failLows = 0;

    for (;;) {
        int lastValue = -infinity;
        rootMoves.sortRootMoves(rootNodes);
        int moveNumber = 0;
        for (std::uint64_t i = 0; i < rootMoves.count; ++i) {
            Move& m = rootMoves.moves[i];
            ++moveNumber;
            if (printInfo.load(std::memory_order_relaxed) && nowMs() > startMs + 1500)
                sendLine("info currmove " + m.toString() + " currmovenumber " +
                         StringUtil::intToString(moveNumber));
            for (;;) {
                // Set again for each try, because the time limit may be rewritten during the
                // search.
                nodeCheckMask = timeLimitMs.load(std::memory_order_relaxed) < 1001 ? 255 : 4095;
                const std::int64_t before = nodes;
                UndoRecord undo;
                board->makeMove(m, undo);
                const bool givesCheck = givesCheckNow(board);
                const int extension = (rootInCheck || m.promotion != NO_PIECE) ? 1 : 0;
                const int newDepth = depth - 1 + extension;
                const MoveInfo child = {true, m, false};
                int v;
                // For a later move, lastValue > a holds only when it is retried after a fail high.
                // After a move that raised alpha the two are equal, and after one that did not
                // lastValue is no higher.
                if (moveNumber == 1 || lastValue > a) {
                    v = -pvSearch(board, &child, -b, -a, newDepth, ply + 1);
                } else {
                    // At the root a late quiet move loses at most one ply: at depth 8, move 5 is
                    // searched to depth 6, and to the full 7 with the open window if it beats a.
                    const int reduction = (extension == 0 && !givesCheck && !isPassedPawnMove(*board, m) &&
                                           moveNumber > 2 && depth > 3 && m.kind == QUIET)
                                              ? 1
                                              : 0;
                    v = -zeroWindowSearch(board, &child, -a, newDepth - reduction, ply + 1);
                    if (v > a) v = -pvSearch(board, &child, -b, -a, newDepth, ply + 1);
                }
                lastValue = v;
                board->unmakeMove(undo);
                // Adds up over retries and iterations, so it measures the whole effort spent on
                // the move.
                rootNodes[i] += nodes - before;

                // Values found after a stop mean nothing: leave before any of
                // them reaches the variation or the output.
                if (stopped) return 0;

                if (v >= b && b < infinity) {
                    // The score is set before the move is copied into the variation, because think
                    // returns the score carried by that copy.
                    m.score = v;
                    pv.moves[0] = m;
                    extractPv(board, pv);
                    sendInfo(pv, v, static_cast<int>(nowMs() - startMs), engine->hashFull(), depth, seldepth,
                             a, b);
                    // Each further fail high doubles the step: with beta 72 and delta 32 the bound
                    // goes to 104, 168 and 296, and at most to infinity.
                    b = std::min(b + (aspirationDelta << failHighs), infinity);
                    ++failHighs;
                    beta = b;
                    continue;
                }
                if (v > a) {
                    m.score = v;
                    pv.moves[0] = m;
                    extractPv(board, pv);
                    // Counts every rise of alpha in this iteration, the one by the first move
                    // included.
                    ++bestMoveChanges[depth];
                    sendInfo(pv, v, static_cast<int>(nowMs() - startMs), engine->hashFull(), depth, seldepth,
                             a, b);
                    a = v;
                } else {
                    // Wipes the score of an earlier pass, so that a move that failed low is not
                    // sorted by it.
                    m.score = -infinity;
                }
                break;
            }
        }

        if (printInfo.load(std::memory_order_relaxed) && nowMs() > startMs + 1500)
            sendLine("info depth " + StringUtil::intToString(depth) + " seldepth " +
                     StringUtil::intToString(seldepth) + " nodes " + std::to_string(nodes));
        if (rootMoves.count == 0) {
            rootMoves.cursor = 0;
            return rootInCheck ? ply - infinity : 0;
        }
        // A bound at the end of the scale cannot widen: its value is final.
        if (a != alpha || a <= -infinity) {
            rootMoves.sortRootMoves(rootNodes);
            rootMoves.cursor = 0;
            return a;
        }
        // No move raised alpha, so the true score is at or below it. The steps double as above:
        // from 8 with delta 32 to -24, then -88.
        a = std::max(a - (aspirationDelta << failLows), -infinity);
        ++failLows;
        alpha = a;
    }
}

// ---------------------------------------------------------------------------
// Nodes below the root

// The table's move is singular when a search of the node without it, to half
// the depth, falls short of the table's score by a margin: it then gets one
// ply more. Only a deep enough lower bound away from the mate scores counts.
bool Search::hashMoveIsSingular(Board* board, const TTEntry& entry, const Move& hashMove, int depth,
                                int ply) {
    if (entry.depth < depth - 3 || !(entry.flags & BOUND_LOWER) || entry.score < -singularRange ||
        entry.score > singularRange || !board->isValidMove(hashMove))
        return false;
    // For a table score of 120 at depth 10, the entry must have depth 7 or more, and the other
    // moves are searched to depth 5 against 85. If none reaches 85, the table's move is at least
    // 35 better than the rest.
    const int singularBeta = entry.score - 35;
    const MoveInfo excluding = {false, hashMove, true};
    return zeroWindowSearch(board, &excluding, singularBeta, depth / 2, ply) < singularBeta;
}

// Searches the first move with the open window and later ones with a zero window first, opening it
// only for values between the bounds. The value returned may lie outside alpha and beta, and is
// then a bound on the true score.
int Search::pvSearch(Board* board, const MoveInfo* prev, int alpha, int beta, int depth, int ply) {
    if (stopNow()) return 0;
    if (ply > seldepth) seldepth = ply;
    if (depth <= 0) return quiescence(board, prev, alpha, beta, 0, ply, true);
    if (board->isDraw()) return 0;
    if (ply > 98) return 0;

    const std::uint64_t key = board->key();
    Move hashMove = noMove;
    // Narrows the window to scores possible from this ply. At ply 10 the worst is being mated
    // here, -14990, and the best is mating with the next move, 14989. If nothing is left between
    // the bounds, a shorter mate is already known.
    int a = std::max(alpha, ply - infinity);
    const int b = std::min(beta, infinity - 1 - ply);
    if (a >= b) return a;

    TTEntry entry;
    bool hit = table().probe(key, entry, ply);
    if (hit) hashMove = hashMoveOf(entry);
    const bool inCheck = board->inCheck;

    // Without a table move the ordering would be poor, so a search two plies shallower is run on
    // this same node for the move it leaves in the table. Its value is ignored. It also rewrites
    // the killers of this ply, so it must come before the move loop.
    if (depth > 6 && isNoMove(hashMove) && !inCheck) {
        const MoveInfo same = {false, noMove, false};
        pvSearch(board, &same, a, b, depth - 2, ply);
        if (stopped) return 0;
        hit = table().probe(key, entry, ply);
        if (hit) hashMove = hashMoveOf(entry);
    }

    const bool singular =
        depth > 7 && hit && !isNoMove(hashMove) && hashMoveIsSingular(board, entry, hashMove, depth, ply);
    if (stopped) return 0;

    int best = -infinity;
    Move bestMove = noMove;
    int moveNumber = 0;
    MoveList list;
    for (;;) {
        const Move* picked = nextMove(*board, list, hashMove, ply);
        if (isNoMove(*picked)) break;
        // The picker may hand out a killer slot, which the cutoff rewrites.
        const Move m = *picked;

        UndoRecord undo;
        board->makeMove(m, undo);
        ++nodes;
        ++moveNumber;
        const bool givesCheck = givesCheckNow(board);
        // The extra ply cancels the one used by the move, so the child gets the same depth as this
        // node. The ply limit above ends such lines.
        const int extension =
            (inCheck || m.promotion != NO_PIECE || (singular && sameMove(m, hashMove))) ? 1 : 0;
        const int newDepth = depth - 1 + extension;
        const MoveInfo child = {true, m, false};

        int v;
        if (moveNumber == 1) {
            v = -pvSearch(board, &child, -b, -a, newDepth, ply + 1);
        } else {
            const int reduction = (extension == 0 && depth > 2 && !givesCheck &&
                                   !isPassedPawnMove(*board, m) && m.kind == QUIET)
                                      ? reductionOf(pvReduction, depth, moveNumber)
                                      : 0;
            v = -zeroWindowSearch(board, &child, -a, newDepth - reduction, ply + 1);
            // A reduced move that beat a is tested again against b: the child's beta of 1 - b asks
            // whether the value reaches b. Only an answer still between a and b leads to the open
            // window search below.
            if (v > a && v < b && reduction > 0) {
                // A large reduction is undone in two steps. At depth 20 with reduction 3 the
                // depths are 16, then 18, and 19 only if 18 still reaches b.
                if (reduction > 2) {
                    v = -zeroWindowSearch(board, &child, 1 - b, newDepth - 1, ply + 1);
                    if (v >= b) v = -zeroWindowSearch(board, &child, 1 - b, newDepth, ply + 1);
                } else {
                    v = -zeroWindowSearch(board, &child, 1 - b, newDepth, ply + 1);
                }
            }
            if (v > a && v < b) v = -pvSearch(board, &child, -b, -a, newDepth, ply + 1);
        }

        board->unmakeMove(undo);
        // Tested after the move is taken back, so the board is restored on this exit too.
        if (stopNow()) return 0;

        if (v >= b) {
            recordCutoff(*this, *board, m, depth, ply);
            // The 0 fills the evaluation slot. EVAL_VALID is not set, so a zero-window node that
            // finds this entry works out its own evaluation.
            table().store(key, v, 0, depth, ply, BOUND_LOWER, m);
            return v;
        }
        if (v > best) {
            best = v;
            if (v > a) {
                a = v;
                bestMove = m;
            }
        }
    }

    // Being mated at ply 4 gives -14996, so a longer defence scores higher; stalemate is 0.
    if (moveNumber == 0) return inCheck ? ply - infinity : 0;
    // Compared with the caller's alpha, since a has moved up with the best value. A fail low
    // stores no move: the values are just upper bounds and do not show which move is best.
    if (best > alpha)
        table().store(key, best, 0, depth, ply, BOUND_EXACT, bestMove);
    else
        table().store(key, best, 0, depth, ply, BOUND_UPPER, noMove);
    return best;
}

// Tells only whether the node reaches beta. It tries the cheap answers first (table, static
// evaluation, null move) and then the moves. prev steers this: without realMove the pruning by
// evaluation and null move is off, and with excluded one move is left out.
int Search::zeroWindowSearch(Board* board, const MoveInfo* prev, int beta, int depth, int ply) {
    if (stopNow()) return 0;
    if (depth <= 0) return quiescence(board, prev, beta - 1, beta, 0, ply, false);
    if (board->isDraw()) return 0;
    if (ply > 98) return 0;
    // The same limits by ply as in a PV node: at ply 10 a beta of -14990 or less is reached even
    // when mated here, and one above 14989 cannot be reached.
    if (beta <= ply - infinity) return beta;
    if (beta > infinity - 1 - ply) return beta - 1;

    // A search without one move gives another result than the full node, so it has its own key and
    // does not overwrite the node's entry.
    const std::uint64_t key = prev->excluded ? board->exclusionKey() : board->key();
    Move hashMove = noMove;
    TTEntry entry;
    bool hit = table().probe(key, entry, ply);
    if (hit) {
        // A bound that came from a null move is not accepted when this node follows a null move or
        // is a helper search, since those must get by without one.
        if ((prev->realMove || !(entry.flags & NULL_MOVE_RESULT)) && entry.depth >= depth &&
            (((entry.flags & BOUND_LOWER) && entry.score >= beta) ||
             ((entry.flags & BOUND_UPPER) && entry.score < beta)))
            return entry.score;
        // An entry too shallow for a cutoff still supplies the move to try first.
        hashMove = hashMoveOf(entry);
    }

    const bool inCheck = board->inCheck;
    int e;
    if (inCheck)
        e = -infinity;
    else if (hit && (entry.flags & EVAL_VALID))
        e = entry.eval;
    else
        e = eval.evaluate(board, beta - 1, beta);

    if (depth <= 3 && isNoMove(hashMove) && prev->realMove && !inCheck && inWindow(beta) &&
        !board->hasPawnOnSeventh()) {
        // At depth 2 with beta 100 the bound is 100 - 150 - 350 = -400. An evaluation below it is
        // checked by quiescence, and the node is given up only if that stays below -400 too.
        const int razorBeta = beta - 150 - 175 * depth;
        if (e < razorBeta) {
            const int v = quiescence(board, prev, razorBeta - 1, razorBeta, 0, ply, false);
            if (stopped) return 0;
            if (v < razorBeta) return v;
        }
    }

    // With depth 2 and beta 100, an evaluation of 400 or more returns at least 100, so the value
    // still reaches beta after the margin is taken off.
    if (prev->realMove && depth <= 3 && !inCheck && hasPieces(*board) && inWindow(beta) &&
        e >= beta + 150 * depth)
        return e - 150 * depth;

    bool singular = false;
    if (depth > 1) {
        // If passing the turn still reaches beta, a real move should as well. Asking for realMove
        // rules out two null moves in a row and a null move inside the verification search below.
        if (!inCheck && prev->realMove && hasPieces(*board) && inWindow(beta) &&
            e >= beta - (depth > 3 ? 512 : 0)) {
            // Depth 12 is reduced by 5, to a null search of depth 7. At depth 3 or less nothing
            // remains and the child goes straight to quiescence.
            const int nullReduction = depth <= 4 ? 3 : depth / 6 + 3;
            const MoveInfo nullInfo = {false, noMove, false};
            UndoRecord undo;
            board->makeNullMove(undo);
            const int v = -zeroWindowSearch(board, &nullInfo, 1 - beta, depth - nullReduction, ply + 1);
            board->unmakeNullMove(undo);
            if (stopNow()) return 0;
            if (v >= beta) {
                // A mate found after a null move is not proven for real play, so beta is returned
                // in its place.
                const int s = v < pruneBound ? v : beta;
                bool cutoff = true;
                // At depth 7 and above the cutoff must be confirmed by a reduced search of this
                // position with real moves, which guards against zugzwang.
                if (depth > 6) {
                    const int w = zeroWindowSearch(board, &nullInfo, beta, depth - nullReduction, ply);
                    if (stopped) return 0;
                    cutoff = w >= beta;
                }
                if (cutoff) {
                    table().store(key, s, e, depth, ply, NULL_MOVE_RESULT | BOUND_LOWER | evalFlag(e),
                                  noMove);
                    return s;
                }
            }
        }

        // Run only to get a table move, at half the depth, and only when the evaluation is close
        // enough to beta for a cutoff to be likely.
        if (depth > 8 && isNoMove(hashMove) && !inCheck && e >= beta - 260) {
            const MoveInfo same = {false, noMove, false};
            zeroWindowSearch(board, &same, beta, depth / 2, ply);
            if (stopped) return 0;
            hit = table().probe(key, entry, ply);
            if (hit) hashMove = hashMoveOf(entry);
        }

        // A search that already leaves out a move does not start another such test.
        singular = depth > 9 && hit && !isNoMove(hashMove) && !prev->excluded &&
                   hashMoveIsSingular(board, entry, hashMove, depth, ply);
        if (stopped) return 0;
    }

    int best = -infinity;
    int moveNumber = 0;
    // The most a quiet move is expected to reach: at depth 3 with evaluation -400 it is 50, so
    // against a beta of 100 quiet moves are skipped. The move limit at that depth is 18.
    const int futility = e + 150 * depth;
    const int moveLimit = 4 * depth + 6;
    MoveList list;
    for (;;) {
        const Move* picked = nextMove(*board, list, hashMove, ply);
        if (isNoMove(*picked)) break;
        const Move m = *picked;
        // Skipped before it is counted, so moveNumber stays 0 when the excluded move is the only
        // legal one.
        if (prev->excluded && sameMove(m, prev->move)) continue;

        UndoRecord undo;
        board->makeMove(m, undo);
        ++nodes;
        ++moveNumber;
        const bool givesCheck = givesCheckNow(board);
        const bool passed = isPassedPawnMove(*board, m);

        // Whether the move gives check or makes a passed pawn is known only once it is made, so
        // pruned moves are made and taken back. They are already counted, so a node with all moves
        // pruned is not taken for mate or stalemate.
        if (m.kind == QUIET && depth <= 4 && !inCheck && !givesCheck && m.promotion == NO_PIECE && !passed) {
            // best starts at -infinity, outside this range, so moves are not dropped by number
            // until some value clear of the mate scores is known.
            if (moveNumber > moveLimit && best >= -pruneBound && best <= pruneBound) {
                board->unmakeMove(undo);
                continue;
            }
            if (futility < beta) {
                // Raises best to what the skipped move might have reached, so the upper bound
                // returned and stored is not too low.
                best = std::max(best, futility);
                board->unmakeMove(undo);
                continue;
            }
        }

        const int extension =
            (inCheck || m.promotion != NO_PIECE || (singular && sameMove(m, hashMove))) ? 1 : 0;
        const int reduction = (extension != 1 && depth > 2 && !givesCheck && !passed && m.kind == QUIET)
                                  ? reductionOf(nonPvReduction, depth, moveNumber)
                                  : 0;
        const int newDepth = depth - 1 + extension;
        const MoveInfo child = {true, m, false};

        int v = -zeroWindowSearch(board, &child, 1 - beta, newDepth - reduction, ply + 1);
        // The reduced result stands if it fails low; only a value that reaches beta is checked at
        // greater depth. At depth 20 and move 30 the reduction is 5, so the depths are 14, 18 and
        // 19.
        if (v >= beta && reduction > 0) {
            if (reduction > 2) {
                v = -zeroWindowSearch(board, &child, 1 - beta, newDepth - 1, ply + 1);
                if (v >= beta) v = -zeroWindowSearch(board, &child, 1 - beta, newDepth, ply + 1);
            } else {
                v = -zeroWindowSearch(board, &child, 1 - beta, newDepth, ply + 1);
            }
        }

        board->unmakeMove(undo);
        if (stopNow()) return 0;

        if (v <= best) continue;
        if (v < beta) {
            best = v;
            continue;
        }
        recordCutoff(*this, *board, m, depth, ply);
        table().store(key, v, e, depth, ply, BOUND_LOWER | evalFlag(e), m);
        return v;
    }

    if (moveNumber == 0) {
        // With no other legal move the search falls short of its beta, so hashMoveIsSingular
        // answers yes and the only move gets its extra ply.
        if (prev->excluded) return beta - 1;
        return inCheck ? ply - infinity : 0;
    }
    // No move reached beta, so best is an upper bound and no move is worth keeping.
    table().store(key, best, e, depth, ply, BOUND_UPPER | evalFlag(e), noMove);
    return best;
}
