// Static exchange evaluation: the capture sequence on one square, each side
// using its cheapest attacker and free to stop whenever going on would lose.
#include <algorithm>

#include "board/Board.h"
#include "board/Magic.h"
#include "board/Move.h"
#include "eval/Evaluation.h"

namespace {

// At most one capture per piece on the board, and the target square's own
// piece never captures: 64 entries are enough for any position.
constexpr int swapListSize = 64;

constexpr int kingCaptureValue = 12800;

}  // namespace

int Evaluation::see(const Board& board, const Move& move) const {
    const Square from = move.from;
    const Square to = move.to;
    const Piece mover = board.squares[from];
    int side = colourOf[mover] ^ 1;  // the side to capture next

    Bitboard occupancy = board.colourBB[WHITE] | board.colourBB[BLACK];
    Piece captured = board.squares[to];
    if (captured == NO_PIECE && board.isEnPassantShape(from, to)) {
        captured = pieceOf[side][PAWN];
        occupancy &= ~squareBB[board.epSquare];
    }
    if (typeOf[captured] == KING) return kingCaptureValue;

    const Bitboard bishopsQueens = board.pieceBB[WHITE_BISHOP] | board.pieceBB[BLACK_BISHOP] |
                                   board.pieceBB[WHITE_QUEEN] | board.pieceBB[BLACK_QUEEN];
    const Bitboard rooksQueens = board.pieceBB[WHITE_ROOK] | board.pieceBB[BLACK_ROOK] |
                                 board.pieceBB[WHITE_QUEEN] | board.pieceBB[BLACK_QUEEN];
    const Bitboard sliders = bishopsQueens | rooksQueens;

    Bitboard attackers = (knightAttacks[to] & (board.pieceBB[WHITE_KNIGHT] | board.pieceBB[BLACK_KNIGHT])) |
                         (kingAttacks[to] & (board.pieceBB[WHITE_KING] | board.pieceBB[BLACK_KING])) |
                         (bishopAttacks(to, occupancy) & bishopsQueens) |
                         (rookAttacks(to, occupancy) & rooksQueens) |
                         (pawnAttacks[BLACK][to] & board.pieceBB[WHITE_PAWN]) |
                         (pawnAttacks[WHITE][to] & board.pieceBB[BLACK_PAWN]);

    int swap[swapListSize];
    swap[0] = pieceValue[captured];
    Piece capturer = mover;
    Square capturerSquare = from;
    Bitboard seen = 0;
    int d = 0;

    for (;;) {
        seen |= attackers;
        attackers &= ~squareBB[capturerSquare];
        occupancy &= ~squareBB[capturerSquare];
        swap[d + 1] = pieceValue[capturer] - swap[d];

        // Sliders behind the pieces that have left join, on either kind of line.
        if (sliders & ~seen)
            attackers |= (rookAttacks(to, occupancy) | bishopAttacks(to, occupancy)) & sliders & ~seen;

        Piece next = NO_PIECE;
        Bitboard candidates = 0;
        for (int type = PAWN; type <= KING; ++type) {
            candidates = attackers & board.pieceBB[pieceOf[side][type]];
            if (candidates) {
                next = pieceOf[side][type];
                break;
            }
        }
        if (next == NO_PIECE || d + 2 >= swapListSize) break;

        ++d;
        capturer = next;
        capturerSquare = lsb(candidates);
        side ^= 1;
    }

    if (d == 0) return swap[0];
    for (int k = d; k >= 1; --k) swap[k - 1] = -std::max(-swap[k - 1], swap[k]);
    return swap[0];
}
