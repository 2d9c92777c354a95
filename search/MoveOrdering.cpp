// Move ordering: the ordering score and kind of generated moves, the killer
// moves of each ply and the history counters of quiet refutations.
#include <climits>

#include "board/Pst.h"
#include "search/Search.h"

namespace {

// History counters only grow during a search, so sums with them clamp at the
// int range instead of overflowing in a very long search.
inline int saturatingAdd(int a, int b) {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

// The piece-square values of the board's phase, as Board::pstScore reads
// them, looked up once per batch rather than twice per quiet move.
using PhasePst = const int (&)[13][65];
inline PhasePst phasePst(const Board& board) { return pstByPhase[board.phase]; }

// The score of one move without exchange values.
inline void scoreMove(const Board& board, const int (&history)[13][65], PhasePst pst, Move& m) {
    if (m.kind != UNSCORED) {
        m.score = saturatingAdd(m.score, moveKindBonus[m.kind]);
        return;
    }
    const int mover = board.squares[m.from];
    const int victim = board.squares[m.to];
    if (victim != NO_PIECE) {
        m.score = pieceValue[victim] - pieceValue[mover];
        m.kind = m.score >= 0 ? GOOD_CAPTURE : DOUBTFUL_CAPTURE;
    } else if (board.isEnPassantShape(m.from, m.to)) {
        m.score = 0;
        m.kind = GOOD_CAPTURE;
    } else {
        m.kind = QUIET;
        m.score = saturatingAdd(history[mover][m.to], pst[mover][m.to] - pst[mover][m.from]);
    }
    m.score = saturatingAdd(m.score, moveKindBonus[m.kind]);
}

}  // namespace

bool Search::isQuiet(const Board& board, const Move& move) {
    return move.from != NO_SQUARE && move.to != NO_SQUARE && board.squares[move.to] == NO_PIECE &&
           move.promotion == NO_PIECE && !board.isEnPassantShape(move.from, move.to);
}

void Search::scoreSimple(const Board& board, MoveList& list) {
    PhasePst pst = phasePst(board);
    list.mark = list.cursor;
    for (std::uint64_t i = list.mark; i < list.count; ++i) scoreMove(board, history, pst, list.moves[i]);
    list.cursor = list.mark;
}

void Search::scoreWithSee(const Board& board, MoveList& list) {
    PhasePst pst = phasePst(board);
    list.mark = list.cursor;
    for (std::uint64_t i = list.mark; i < list.count; ++i) {
        Move& m = list.moves[i];
        if (m.kind == UNSCORED) {
            const int mover = board.squares[m.from];
            const int victim = board.squares[m.to];
            const bool nonCapture = victim == NO_PIECE && !board.isEnPassantShape(m.from, m.to);
            const bool cheaperVictim = victim != NO_PIECE && pieceValue[victim] < pieceValue[mover];
            if (nonCapture || cheaperVictim) {
                const int see = eval.see(board, m);
                if (see < 0) {
                    // A move that loses material ranks by the loss alone.
                    m.kind = nonCapture ? QUIET : DOUBTFUL_CAPTURE;
                    m.score = see - 10000 + moveKindBonus[m.kind];
                    continue;
                }
            }
        }
        scoreMove(board, history, pst, m);
    }
    list.cursor = list.mark;
}

void Search::updateKillers(const Board& board, const Move& move, int ply) {
    if (ply < 0 || ply >= maxPly || !isQuiet(board, move)) return;
    Move* slots = killers[ply];
    if (slots[0].from == move.from && slots[0].to == move.to) return;
    // Copy first: the move may be slot 1 itself, which the shift overwrites.
    const Move killer = {move.from, move.to, move.promotion, move.score, KILLER_1};
    slots[1] = {slots[0].from, slots[0].to, slots[0].promotion, slots[0].score, KILLER_2};
    slots[0] = killer;
}

void Search::updateHistory(const Board& board, const Move& move, int depth) {
    if (!isQuiet(board, move)) return;
    int& counter = history[board.squares[move.from]][move.to];
    counter = saturatingAdd(counter, depth * depth);
}
