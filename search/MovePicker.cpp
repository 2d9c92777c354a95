// The staged move pickers: hash move, then either the moves out of check or
// captures, killers, quiet moves and losing captures (main search), or one
// batch of captures, promotions and quiet checks (quiescence search).
#include "search/MovePicker.h"

#include "board/Magic.h"
#include "common/Constants.h"
#include "search/Search.h"

namespace {

inline bool identical(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.promotion == b.promotion;
}

// The test a killer passes before it is handed out, short of its validity.
inline bool killerCandidate(const Board& board, const Move& killer, const Move& hashMove) {
    return !identical(killer, hashMove) && board.squares[killer.to] == NO_PIECE &&
           !board.isEnPassantShape(killer.from, killer.to);
}

inline bool hashMoveUsable(const Board& board, const Move& hashMove) {
    return !isNoMove(hashMove) && board.isValidMove(hashMove);
}

// A list move is a duplicate only of a move this node has already handed out.
// The hash move went out exactly when it is valid, and a list move identical
// to it is valid when it is legal, so identity alone decides (an illegal list
// move is dropped anyway). The same holds for a killer: a list move identical
// to a killer that passed the killer test went out at the killer stage.
inline bool handedOutKiller(const Board& board, const Move killers[2], const Move& m, const Move& hashMove) {
    return (identical(m, killers[0]) || identical(m, killers[1])) && killerCandidate(board, m, hashMove);
}

// The next legal evasion, or noMove (and the list is done).
const Move* nextEvasion(const Board& board, MoveList& list, const Move& hashMove, const Move& noMove) {
    while (list.cursor < list.count) {
        const Move* m = list.pickNext();
        if (!identical(*m, hashMove) && board.isLegal(*m)) return m;
    }
    list.stage = STAGE_DONE;
    return &noMove;
}

// A capture the scorer found doubtful is settled by its exchange value: one
// that does not lose goes out now (true); one that loses stays in the list,
// ranked below every capture that does not lose (false).
bool settleDoubtfulCapture(const Evaluation& eval, const Board& board, MoveList& list, Move* m) {
    const int see = eval.see(board, *m);
    if (see >= 0) {
        m->kind = GOOD_CAPTURE;
        m->score = see + moveKindBonus[GOOD_CAPTURE];
        return true;
    }
    m->kind = LOSING_CAPTURE;
    m->score = see + moveKindBonus[LOSING_CAPTURE];
    --list.cursor;
    return false;
}

}  // namespace

const Move* Search::nextMove(const Board& board, MoveList& list, const Move& hashMove, int ply) {
    const int side = board.sideToMove;
    const Move* plyKillers = ply >= 0 && ply < maxPly ? killers[ply] : nullptr;
    for (;;) {
        switch (list.stage) {
            case STAGE_HASH_MOVE:
                list.stage = board.inCheck ? STAGE_GENERATE_EVASIONS : STAGE_GENERATE_CAPTURES;
                if (hashMoveUsable(board, hashMove)) return &hashMove;
                break;

            case STAGE_GENERATE_EVASIONS:
                board.genEvasions(list, side);
                scoreWithSee(board, list);
                list.stage = STAGE_EVASIONS;
                break;

            case STAGE_EVASIONS:
                return nextEvasion(board, list, hashMove, noMove);

            case STAGE_GENERATE_CAPTURES:
                board.genCaptures(list, side);
                scoreSimple(board, list);
                list.stage = STAGE_CAPTURES;
                break;

            case STAGE_CAPTURES:
                while (list.cursor < list.count) {
                    Move* m = list.pickNext();
                    if (identical(*m, hashMove) || !board.isLegal(*m)) continue;
                    if (m->kind == DOUBTFUL_CAPTURE) {
                        if (settleDoubtfulCapture(eval, board, list, m)) return m;
                        continue;
                    }
                    if (m->kind == LOSING_CAPTURE) {
                        // Only losing captures remain; they wait for the quiet stage.
                        --list.cursor;
                        break;
                    }
                    return m;
                }
                list.stage = STAGE_KILLER_1;
                break;

            case STAGE_KILLER_1:
            case STAGE_KILLER_2: {
                const int slot = list.stage - STAGE_KILLER_1;
                list.stage = slot == 0 ? STAGE_KILLER_2 : STAGE_GENERATE_QUIETS;
                if (!plyKillers) break;
                const Move& killer = plyKillers[slot];
                // Two equal slots would hand the same move out twice.
                if (slot == 1 && identical(killer, plyKillers[0])) break;
                if (killerCandidate(board, killer, hashMove) && board.isValidMove(killer)) return &killer;
                break;
            }

            case STAGE_GENERATE_QUIETS:
                board.genQuiets(list, side);
                scoreSimple(board, list);
                list.stage = STAGE_QUIETS;
                break;

            case STAGE_QUIETS:
                while (list.cursor < list.count) {
                    const Move* m = list.pickNext();
                    if (identical(*m, hashMove)) continue;
                    if (plyKillers && handedOutKiller(board, plyKillers, *m, hashMove)) continue;
                    if (board.isLegal(*m)) return m;
                }
                list.stage = STAGE_DONE;
                return &noMove;

            default:  // STAGE_DONE, and values no stage has
                return &noMove;
        }
    }
}

const Move* Search::nextQuiescenceMove(const Board& board, MoveList& list, const Move& hashMove, int ply,
                                       int qdepth) {
    (void)ply;  // the quiescence batch uses no killers
    const int side = board.sideToMove;
    for (;;) {
        switch (list.stage) {
            case STAGE_HASH_MOVE:
                list.stage =
                    board.inCheck && qdepth >= -1 ? STAGE_GENERATE_EVASIONS : STAGE_GENERATE_CAPTURES;
                if (hashMoveUsable(board, hashMove)) return &hashMove;
                break;

            case STAGE_GENERATE_EVASIONS:
                board.genEvasions(list, side);
                scoreWithSee(board, list);
                list.stage = STAGE_EVASIONS;
                break;

            case STAGE_EVASIONS:
                return nextEvasion(board, list, hashMove, noMove);

            case STAGE_GENERATE_CAPTURES: {
                board.genCaptures(list, side);
                const Bitboard empty = ~(board.colourBB[WHITE] | board.colourBB[BLACK]);
                Bitboard promoting = board.pieceBB[pieceOf[side][PAWN]] & relativeRank7[side];
                while (promoting) {
                    const int from = popLsb(promoting);
                    Bitboard targets = board.pawnPushTargets(from) & empty;
                    while (targets) {
                        const int to = popLsb(targets);
                        for (int type : {QUEEN, KNIGHT, ROOK, BISHOP})
                            list.add(from, to, pieceOf[side][type], PUSH_PROMOTION);
                    }
                }
                if (qdepth == 0) genQuietChecks(board, list);
                scoreSimple(board, list);
                list.stage = STAGE_CAPTURES;
                break;
            }

            case STAGE_CAPTURES:
                while (list.cursor < list.count) {
                    Move* m = list.pickNext();
                    if (identical(*m, hashMove) || !board.isLegal(*m)) continue;
                    if (m->kind == DOUBTFUL_CAPTURE) {
                        if (settleDoubtfulCapture(eval, board, list, m)) return m;
                        continue;
                    }
                    return m;
                }
                list.stage = STAGE_DONE;
                return &noMove;

            default:
                return &noMove;
        }
    }
}

void Search::genQuietChecks(const Board& board, MoveList& list) {
    const int side = board.sideToMove;
    const int opp = side ^ 1;
    const int ksq = board.kingSquare[opp];
    if (ksq == NO_SQUARE) return;  // no king to check

    const Bitboard occupied = board.colourBB[WHITE] | board.colourBB[BLACK];
    const Bitboard empty = ~occupied;
    const Bitboard own = board.colourBB[side];
    const Bitboard pawns = board.pieceBB[pieceOf[side][PAWN]];
    const Bitboard knights = board.pieceBB[pieceOf[side][KNIGHT]];
    const Bitboard bishops = board.pieceBB[pieceOf[side][BISHOP]];
    const Bitboard rooks = board.pieceBB[pieceOf[side][ROOK]];
    const Bitboard queens = board.pieceBB[pieceOf[side][QUEEN]];
    const Bitboard straight = rooks | queens;
    const Bitboard diagonal = bishops | queens;

    const Bitboard diagonalChecks = bishopAttacks(ksq, occupied);
    const Bitboard lineChecks = rookAttacks(ksq, occupied);
    const Bitboard knightChecks = knightAttacks[ksq];
    const Bitboard pawnChecks = pawnAttacks[opp][ksq];

    // Discovered checks: a piece on a line from the king that also holds a
    // slider of the side may uncover it by leaving the line.
    Bitboard d1 = 0;
    if (straight && lineChecks && !(straight & lineChecks)) {
        if (fileMask[ksq] & straight) d1 |= own & fileMask[ksq];
        if (rankMask[ksq] & straight) d1 |= own & rankMask[ksq];
        if (d1) board.genBishopMoves(list, side, empty & ~diagonalChecks, bishops & d1);
    }
    Bitboard d2 = 0;
    if (diagonal && diagonalChecks && !(diagonal & diagonalChecks)) {
        if (diagonalMask[ksq] & diagonal) d2 |= own & diagonalMask[ksq];
        if (antiDiagonalMask[ksq] & diagonal) d2 |= own & antiDiagonalMask[ksq];
        if (d2) {
            board.genPawnPushes(list, side, empty & ~pawnChecks, pawns & d2);
            board.genRookMoves(list, side, empty & ~lineChecks, rooks & d2);
        }
    }
    if (d1 | d2) board.genKnightMoves(list, side, empty & ~knightChecks, knights & (d1 | d2));

    // Direct checks.
    board.genBishopMoves(list, side, empty & diagonalChecks, bishops);
    board.genQueenMoves(list, side, empty & (diagonalChecks | lineChecks));
    board.genRookMoves(list, side, empty & lineChecks, rooks);
    board.genKnightMoves(list, side, empty & knightChecks, knights);
    board.genPawnPushes(list, side, empty & pawnChecks, pawns);

    // Castling that brings the rook onto a checking line.
    if (!rooks || !lineChecks || board.castled[side] || board.inCheck) return;
    const int base = side == WHITE ? A1 : A8;
    const int rights = board.castleRights[side];
    if ((rights & CASTLE_KING_SIDE) && !(castleEmpty[side][CASTLE_KING_SIDE] & occupied) &&
        !board.isAttacked(side, base + 5) && !board.isAttacked(side, base + 6) &&
        (lineChecks & squareBB[base + 5]))
        list.add(base + 4, base + 6, NO_PIECE, CASTLING);
    if ((rights & CASTLE_QUEEN_SIDE) && !(castleEmpty[side][CASTLE_QUEEN_SIDE] & occupied) &&
        !board.isAttacked(side, base + 3) && !board.isAttacked(side, base + 2) &&
        (lineChecks & squareBB[base + 3]))
        list.add(base + 4, base + 2, NO_PIECE, CASTLING);
}
