// The attack test, the castling test and the pseudo-legal move generators.
// Every generator walks its pieces and then each piece's targets from the
// lowest square up, so the list order is fixed.
#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "common/Constants.h"

namespace {

// The four promotions of one pawn move, in the order queen, knight, rook, bishop.
inline void addPromotions(MoveList& list, int side, int from, int to, int kind) {
    list.add(from, to, pieceOf[side][QUEEN], kind);
    list.add(from, to, pieceOf[side][KNIGHT], kind);
    list.add(from, to, pieceOf[side][ROOK], kind);
    list.add(from, to, pieceOf[side][BISHOP], kind);
}

// popLsb also removes the square it returns, which is what ends the loop.
inline void addAll(MoveList& list, int from, Bitboard targets) {
    while (targets) list.add(from, popLsb(targets), NO_PIECE, UNSCORED);
}

// The square an en-passant capture lands on, as a set (empty when none).
inline Bitboard epTargetBB(int epSquare, int side) {
    // epSquare holds the pushed pawn itself, and the capturing pawn lands behind it. With a Black
    // pawn on d5 (35), White lands on d6 (43).
    if (epSquare == NO_SQUARE) return 0;
    return squareBB[side == WHITE ? epSquare + 8 : epSquare - 8];
}

// Free push squares of a pawn of `side`; the double push needs the square in front empty too.
inline Bitboard freePushes(int side, int from, Bitboard occ) {
    // A piece directly in front stops both pushes, while one on the double-push square removes
    // that square alone. For a pawn on e2, a piece on e3 leaves nothing and a piece on e4 leaves
    // e3. The early return keeps a pawn without push squares from indexing squareBB with front.
    Bitboard pushes = pawnPushes[side][from];
    if (!pushes) return 0;
    const int front = side == WHITE ? from + 8 : from - 8;
    if (occ & squareBB[front]) return 0;
    return pushes & ~occ;
}

}  // namespace

// Tells whether the opponent of side attacks the square. It looks outward from the square: a piece
// type attacks it exactly when the same type standing there would reach that piece. For pawns this
// means using the attack pattern of side, not of the attacker. The line masks are a cheap filter
// before the table lookups, which need initMagicAttacks to have run. A missing king, given as
// NO_SQUARE, counts as not attacked.
bool Board::isAttacked(int side, int square) const {
    if (square == NO_SQUARE) return false;
    const int opp = side ^ 1;
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    const Bitboard queens = pieceBB[pieceOf[opp][QUEEN]];
    const Bitboard diagonal = pieceBB[pieceOf[opp][BISHOP]] | queens;
    if ((diagonal & (diagonalMask[square] | antiDiagonalMask[square])) &&
        (bishopAttacks(square, occ) & diagonal))
        return true;
    const Bitboard straight = pieceBB[pieceOf[opp][ROOK]] | queens;
    if ((straight & (rankMask[square] | fileMask[square])) && (rookAttacks(square, occ) & straight))
        return true;
    if (knightAttacks[square] & pieceBB[pieceOf[opp][KNIGHT]]) return true;
    if (pawnAttacks[side][square] & pieceBB[pieceOf[opp][PAWN]]) return true;
    return (kingAttacks[square] & pieceBB[pieceOf[opp][KING]]) != 0;
}

// Relies on inCheck being current for side, since the king's own square is not tested again here.
// The king's path and landing square are then checked: f and g on the king side, d and c on the
// queen side.
bool Board::canCastle(int side, int type) const {
    if (castled[side]) return false;
    if (castleRights[side] != CASTLE_BOTH && castleRights[side] != type) return false;
    if (inCheck) return false;
    if (castleEmpty[side][type] & (colourBB[WHITE] | colourBB[BLACK])) return false;
    const int base = side == WHITE ? A1 : A8;
    // The b square must be empty but may be attacked: the king never crosses it.
    if ((type & CASTLE_KING_SIDE) && (isAttacked(side, base + 5) || isAttacked(side, base + 6))) return false;
    if ((type & CASTLE_QUEEN_SIDE) && (isAttacked(side, base + 3) || isAttacked(side, base + 2)))
        return false;
    return true;
}

// The colour comes from the piece on the square, but its type is not tested; an empty square gives
// an empty set.
Bitboard Board::pawnPushTargets(int square) const {
    const int colour = colourOf[squares[square]];
    if (colour == NO_COLOUR) return 0;
    return freePushes(colour, square, colourBB[WHITE] | colourBB[BLACK]);
}

void Board::genPawnCaptures(MoveList& list, int side, Bitboard targets) const {
    // The en-passant square joins whatever targets the caller passed, because it is empty and
    // would be missing from a set of enemy pieces. epSquare is the pawn pushed by the side not to
    // move, so side must be the side to move.
    const Bitboard aims = targets | epTargetBB(epSquare, side);
    const Bitboard lastStep = relativeRank7[side];
    Bitboard pawns = pieceBB[pieceOf[side][PAWN]];
    while (pawns) {
        const int from = popLsb(pawns);
        Bitboard captures = pawnAttacks[side][from] & aims;
        // A pawn on its seventh rank reaches the last rank with any move, so each target becomes
        // four promotions.
        if (squareBB[from] & lastStep) {
            while (captures) addPromotions(list, side, from, popLsb(captures), CAPTURE_PROMOTION);
        } else {
            addAll(list, from, captures);
        }
    }
}

void Board::genPawnPushes(MoveList& list, int side, Bitboard targets, Bitboard pawns) const {
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    const Bitboard lastStep = relativeRank7[side];
    while (pawns) {
        const int from = popLsb(pawns);
        // The path of a double push is tested against the occupied squares, not against targets. A
        // pawn on e2 can therefore block a check on e4 even though e3 is not among the targets.
        Bitboard pushes = freePushes(side, from, occ) & targets;
        if (squareBB[from] & lastStep) {
            while (pushes) addPromotions(list, side, from, popLsb(pushes), PUSH_PROMOTION);
        } else {
            addAll(list, from, pushes);
        }
    }
}

// The set of knights alone decides which pieces move, so a caller can pass a part of them.
void Board::genKnightMoves(MoveList& list, int, Bitboard targets, Bitboard knights) const {
    while (knights) {
        const int from = popLsb(knights);
        addAll(list, from, knightAttacks[from] & targets);
    }
}

void Board::genBishopMoves(MoveList& list, int, Bitboard targets, Bitboard bishops) const {
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    while (bishops) {
        const int from = popLsb(bishops);
        // An attack set includes the first piece met on each line, whatever its colour. The
        // targets decide whether it counts: enemy pieces for captures, empty squares for quiet
        // moves.
        addAll(list, from, bishopAttacks(from, occ) & targets);
    }
}

void Board::genRookMoves(MoveList& list, int, Bitboard targets, Bitboard rooks) const {
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    while (rooks) {
        const int from = popLsb(rooks);
        addAll(list, from, rookAttacks(from, occ) & targets);
    }
}

void Board::genQueenMoves(MoveList& list, int side, Bitboard targets) const {
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    Bitboard queens = pieceBB[pieceOf[side][QUEEN]];
    while (queens) {
        const int from = popLsb(queens);
        addAll(list, from, queenAttacks(from, occ) & targets);
    }
}

// Squares attacked by the enemy are not filtered out, so a king move listed here may be illegal.
void Board::genKingMoves(MoveList& list, int side, Bitboard targets) const {
    const int from = kingSquare[side];
    if (from == NO_SQUARE) return;
    addAll(list, from, kingAttacks[from] & targets);
}

void Board::genCastling(MoveList& list, int side) const {
    // The table holds White's two moves first and then Black's, which ties this index to WHITE
    // being 0 and BLACK 1.
    const Move& kingSide = castlingMoves[2 * side];
    const Move& queenSide = castlingMoves[2 * side + 1];
    if (canCastle(side, CASTLE_KING_SIDE)) list.add(kingSide.from, kingSide.to, NO_PIECE, CASTLING);
    if (canCastle(side, CASTLE_QUEEN_SIDE)) list.add(queenSide.from, queenSide.to, NO_PIECE, CASTLING);
}

void Board::genCaptures(MoveList& list, int side) const {
    const Bitboard targets = colourBB[side ^ 1];
    genPawnCaptures(list, side, targets);
    genKnightMoves(list, side, targets, pieceBB[pieceOf[side][KNIGHT]]);
    genBishopMoves(list, side, targets, pieceBB[pieceOf[side][BISHOP]]);
    genRookMoves(list, side, targets, pieceBB[pieceOf[side][ROOK]]);
    genQueenMoves(list, side, targets);
    genKingMoves(list, side, targets);
}

// Together with genCaptures this lists each move once: targets here are empty squares and there
// enemy pieces, with en passant produced only by the captures. Promotions by a plain push come
// from here.
void Board::genQuiets(MoveList& list, int side) const {
    const Bitboard empty = ~(colourBB[WHITE] | colourBB[BLACK]);
    genPawnPushes(list, side, empty, pieceBB[pieceOf[side][PAWN]]);
    genKnightMoves(list, side, empty, pieceBB[pieceOf[side][KNIGHT]]);
    genBishopMoves(list, side, empty, pieceBB[pieceOf[side][BISHOP]]);
    genRookMoves(list, side, empty, pieceBB[pieceOf[side][ROOK]]);
    genQueenMoves(list, side, empty);
    genKingMoves(list, side, empty);
    genCastling(list, side);
}

// Lists candidate answers to a check, not proven ones. Pinned pieces are not excluded, and in a
// double check moves of other pieces are listed although only the king can help.
void Board::genEvasions(MoveList& list, int side) const {
    const int ks = kingSquare[side];
    if (ks == NO_SQUARE) return;  // no king, no check to answer
    const int opp = side ^ 1;
    const Bitboard own = colourBB[side];
    const Bitboard enemy = colourBB[opp];
    const Bitboard occ = own | enemy;
    const Bitboard queens = pieceBB[pieceOf[opp][QUEEN]];

    // Each checking line joins whole, through the king both ways, up to the
    // first piece on each side: blocks and the checker's capture lie on it.
    Bitboard lines = 0;
    const Bitboard diagonal = pieceBB[pieceOf[opp][BISHOP]] | queens;
    if (diagonal) {
        const Bitboard attacks = bishopAttacks(ks, occ);
        if (attacks & diagonal) {
            // The attack set covers both diagonals, so it is split and only a part holding a
            // checker is kept. With the king on e1 and a bishop on h4 the targets are f2, g3 and
            // h4. With the king in mid-board, squares behind it on the same line come along too,
            // and moves to them do not stop the check.
            const Bitboard d = attacks & diagonalMask[ks];
            const Bitboard a = attacks & antiDiagonalMask[ks];
            if (d & diagonal) lines |= d;
            if (a & diagonal) lines |= a;
        }
    }
    const Bitboard straight = pieceBB[pieceOf[opp][ROOK]] | queens;
    if (straight) {
        const Bitboard attacks = rookAttacks(ks, occ);
        if (attacks & straight) {
            const Bitboard f = attacks & fileMask[ks];
            const Bitboard r = attacks & rankMask[ks];
            if (f & straight) lines |= f;
            if (r & straight) lines |= r;
        }
    }
    const Bitboard targets = lines | (knightAttacks[ks] & pieceBB[pieceOf[opp][KNIGHT]]) |
                             (pawnAttacks[side][ks] & pieceBB[pieceOf[opp][PAWN]]);

    genPawnCaptures(list, side, targets & enemy);
    genPawnPushes(list, side, targets & ~occ, pieceBB[pieceOf[side][PAWN]]);
    // A line may end on a piece of the king's own side, which must not become a target.
    const Bitboard reachable = targets & ~own;
    genKnightMoves(list, side, reachable, pieceBB[pieceOf[side][KNIGHT]]);
    genBishopMoves(list, side, reachable, pieceBB[pieceOf[side][BISHOP]]);
    genRookMoves(list, side, reachable, pieceBB[pieceOf[side][ROOK]]);
    genQueenMoves(list, side, reachable);
    // The king may go to any square not held by its own side, since stepping off the line is also
    // an answer. Castling is left out because it is not allowed in check.
    genKingMoves(list, side, ~own);
}

void Board::genPseudoLegal(MoveList& list) const {
    // inCheck must describe the side to move; a stale value would pick the wrong branch and lose
    // moves, for example quiet moves away from the checking line.
    if (inCheck) {
        genEvasions(list, sideToMove);
    } else {
        genCaptures(list, sideToMove);
        genQuiets(list, sideToMove);
    }
}
