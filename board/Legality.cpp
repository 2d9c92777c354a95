// Legality, validity and draw tests. The king-safety test works on the
// occupancy the move would leave, so no move is made to answer it.
#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "common/Constants.h"

bool Board::kingAttackedAfter(int side, int from, int to, int ks) const {
    if (ks == NO_SQUARE) return false;
    const int opp = side ^ 1;
    const Bitboard toBB = squareBB[to];
    Bitboard remaining = colourBB[opp];
    if (squares[to] != NO_PIECE) {
        remaining &= ~toBB;
    } else if (isEnPassantShape(from, to) && fileOf[to] == fileOf[epSquare]) {
        remaining &= ~squareBB[epSquare];  // the pawn taken en passant
    }
    const Bitboard occ = remaining | toBB | (colourBB[side] & ~squareBB[from]);

    const Bitboard queens = pieceBB[pieceOf[opp][QUEEN]];
    const Bitboard diagonal =
        (pieceBB[pieceOf[opp][BISHOP]] | queens) & remaining & (diagonalMask[ks] | antiDiagonalMask[ks]);
    if (diagonal && (bishopAttacks(ks, occ) & diagonal)) return true;
    const Bitboard straight =
        (pieceBB[pieceOf[opp][ROOK]] | queens) & remaining & (rankMask[ks] | fileMask[ks]);
    if (straight && (rookAttacks(ks, occ) & straight)) return true;
    if (knightAttacks[ks] & pieceBB[pieceOf[opp][KNIGHT]] & remaining) return true;
    if (pawnAttacks[side][ks] & pieceBB[pieceOf[opp][PAWN]] & remaining) return true;
    return (kingAttacks[ks] & pieceBB[pieceOf[opp][KING]] & remaining) != 0;
}

bool Board::isLegal(const Move& move) const {
    if (move.kind == CASTLING) return true;  // the generator has tested every square the king crosses
    const int side = sideToMove;
    const int king = kingSquare[side];
    // Out of check, a piece that shares no line with its king cannot expose
    // it by leaving (en passant lifts a second pawn, so it takes the full test).
    const Bitboard lines = rankMask[king] | fileMask[king] | diagonalMask[king] | antiDiagonalMask[king];
    if (!inCheck && move.from != king && !(squareBB[move.from] & lines) &&
        !isEnPassantShape(move.from, move.to))
        return true;
    const int ks = move.from == king ? move.to : king;
    return !kingAttackedAfter(side, move.from, move.to, ks);
}

bool Board::hasLegalMove() const {
    MoveList list;
    genPseudoLegal(list);
    for (std::uint64_t i = 0; i < list.count; ++i)
        if (isLegal(list.moves[i])) return true;
    return false;
}

bool Board::isValidMove(const Move& move) const {
    const int from = move.from;
    const int to = move.to;
    // Also keeps a garbage record from indexing outside the board.
    if (from < 0 || from >= NO_SQUARE || to < 0 || to >= NO_SQUARE) return false;
    const int piece = squares[from];
    const int side = sideToMove;
    if (colourOf[piece] != side || colourOf[squares[to]] == side) return false;
    const int type = typeOf[piece];
    if (move.promotion != NO_PIECE && type != PAWN) return false;

    Bitboard reach;
    const Bitboard occ = colourBB[WHITE] | colourBB[BLACK];
    switch (type) {
        case PAWN: {
            const bool lastStep = (squareBB[from] & relativeRank7[side]) != 0;
            if (lastStep != (move.promotion != NO_PIECE)) return false;
            Bitboard captureAims = occ;
            if (epSquare != NO_SQUARE) captureAims |= squareBB[side == WHITE ? epSquare + 8 : epSquare - 8];
            reach = pawnAttacks[side][from] & captureAims;
            if (!(reach & squareBB[to])) reach = pawnPushTargets(from);
            break;
        }
        case KNIGHT:
            reach = knightAttacks[from];
            break;
        case BISHOP:
            reach = bishopAttacks(from, occ);
            break;
        case ROOK:
            reach = rookAttacks(from, occ);
            break;
        case QUEEN:
            reach = queenAttacks(from, occ);
            break;
        default: {  // KING
            const Move* castles = &castlingMoves[2 * side];
            if (from == castles[0].from && (to == castles[0].to || to == castles[1].to))
                return canCastle(side, to == castles[1].to ? CASTLE_QUEEN_SIDE : CASTLE_KING_SIDE);
            reach = kingAttacks[from];
            break;
        }
    }
    if (!(reach & squareBB[to])) return false;
    const int ks = type == KING ? to : kingSquare[side];
    return !kingAttackedAfter(side, from, to, ks);
}
