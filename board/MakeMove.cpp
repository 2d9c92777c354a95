// Making and unmaking moves and null moves, and the reader of move texts.
#include <algorithm>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Zobrist.h"
#include "uci/StringUtil.h"

namespace {

// Captures add a weight to the phase and promotions subtract one, with the result held in 0..32.
// Clamping loses information: 31 plus a weight of 3 becomes 32, and taking 3 off again gives 29,
// so unmaking restores the saved phase instead of computing it back.
inline int clampPhase(int p) { return p > 31 ? 32 : (p < 1 ? 0 : p); }

// One key stands for the rights of both sides together, so a change on either side means XORing
// the old combination out and the new one in.
inline std::uint64_t castlingKey(const int (&rights)[2]) {
    return zobristCastling[castleIndex[rights[WHITE]][rights[BLACK]]];
}

}  // namespace

// Plays the move without testing its legality and fills undo with what unmakeMove needs. Both hash
// keys are updated in local copies, step by step with the board. inCheck is saved but not
// recomputed, so it must be refreshed before anything reads it, as playMoves does. keyHistory
// needs room for one more entry.
void Board::makeMove(const Move& move, UndoRecord& undo) {
    const int from = move.from;
    const int to = move.to;
    const int promotion = move.promotion;
    const int side = sideToMove;
    const int opp = side ^ 1;
    const int moved = squares[from];
    const int target = squares[to];
    const int oldEp = epSquare;
    const bool pawnMove = moved == pieceOf[side][PAWN];

    undo.castledWhiteKingSide = undo.castledWhiteQueenSide = false;
    undo.castledBlackKingSide = undo.castledBlackQueenSide = false;
    undo.from = from;
    undo.to = to;
    undo.key = hashKey;
    undo.pawnKey = pawnHashKey;
    undo.castleRights[WHITE] = castleRights[WHITE];
    undo.castleRights[BLACK] = castleRights[BLACK];
    undo.epSquare = oldEp;
    undo.fiftyCounter = fiftyCounter;
    undo.phase = phase;
    undo.inCheck = inCheck;
    undo.movedPiece = moved;

    std::uint64_t k = hashKey;
    removePiece(moved, from);
    k ^= zobristPieceSquare[moved][from];

    // An en-passant capture finds the target square empty, takes the second branch here and
    // overwrites these fields in the pawn block below.
    if (target != NO_PIECE) {
        removePiece(target, to);
        undo.captured = true;
        undo.capturedPiece = target;
        undo.captureSquare = to;
        k ^= zobristPieceSquare[target][to];
    } else {
        undo.captured = false;
        undo.capturedPiece = NO_PIECE;
        undo.captureSquare = NO_SQUARE;
    }

    if (promotion != NO_PIECE) {
        putPiece(promotion, to);
        undo.promoted = true;
        k ^= zobristPieceSquare[promotion][to];
    } else {
        putPiece(moved, to);
        undo.promoted = false;
        k ^= zobristPieceSquare[moved][to];
    }

    // The old rights leave the key before the code below changes them, and the matching XOR
    // afterwards brings the new ones in. If no right changes, the two cancel.
    k ^= castlingKey(castleRights);
    bool castling = false;
    if (!castled[side] && castleRights[side] != CASTLE_NONE) {
        // An ordinary king step covers one square, so e1 to g1 or c1 must be castling and the rook
        // has to move here too. Any other king move just gives up both rights.
        if (moved == WHITE_KING) {
            if (from == E1 && to == G1) {
                removePiece(WHITE_ROOK, H1);
                putPiece(WHITE_ROOK, F1);
                k ^= zobristPieceSquare[WHITE_ROOK][H1] ^ zobristPieceSquare[WHITE_ROOK][F1];
                undo.castledWhiteKingSide = castled[WHITE] = castling = true;
            } else if (from == E1 && to == C1) {
                removePiece(WHITE_ROOK, A1);
                putPiece(WHITE_ROOK, D1);
                k ^= zobristPieceSquare[WHITE_ROOK][A1] ^ zobristPieceSquare[WHITE_ROOK][D1];
                undo.castledWhiteQueenSide = castled[WHITE] = castling = true;
            }
            castleRights[WHITE] = CASTLE_NONE;
        } else if (moved == BLACK_KING) {
            if (from == E8 && to == G8) {
                removePiece(BLACK_ROOK, H8);
                putPiece(BLACK_ROOK, F8);
                k ^= zobristPieceSquare[BLACK_ROOK][H8] ^ zobristPieceSquare[BLACK_ROOK][F8];
                undo.castledBlackKingSide = castled[BLACK] = castling = true;
            } else if (from == E8 && to == C8) {
                removePiece(BLACK_ROOK, A8);
                putPiece(BLACK_ROOK, D8);
                k ^= zobristPieceSquare[BLACK_ROOK][A8] ^ zobristPieceSquare[BLACK_ROOK][D8];
                undo.castledBlackQueenSide = castled[BLACK] = castling = true;
            }
            castleRights[BLACK] = CASTLE_NONE;
        } else if (moved == pieceOf[side][ROOK]) {
            // The corner is the a-file square of the home rank and corner + 7 the h-file square. A
            // rook leaving one of them clears that side's bit alone, so castling with the other
            // rook stays possible.
            const int corner = side == WHITE ? A1 : A8;
            if (from == corner) castleRights[side] &= ~CASTLE_QUEEN_SIDE;
            if (from == corner + 7) castleRights[side] &= ~CASTLE_KING_SIDE;
        }
    }
    // A rook captured on its corner takes the right with it; otherwise another rook arriving there
    // later would seem able to castle. A Black bishop capturing on h1, for example, clears White's
    // king-side right.
    if (!castled[opp] && castleRights[opp] != CASTLE_NONE && target == pieceOf[opp][ROOK]) {
        const int corner = opp == WHITE ? A1 : A8;
        if (to == corner) castleRights[opp] &= ~CASTLE_QUEEN_SIDE;
        if (to == corner + 7) castleRights[opp] &= ~CASTLE_KING_SIDE;
    }
    k ^= castlingKey(castleRights);

    // The chance to capture en passant lasts one move, so it leaves the key whatever is played.
    // oldEp still serves the capture test below.
    if (oldEp != NO_SQUARE) k ^= zobristEnPassant[fileOf[oldEp]];
    epSquare = NO_SQUARE;
    std::uint64_t pk = pawnHashKey;
    if (pawnMove) {
        pk ^= zobristPieceSquare[moved][from];
        // epSquare is where the double-pushed pawn stands, not the square it skipped. A pawn
        // changing file onto an empty square is therefore taking the pawn on oldEp: after d7d5,
        // e5d6 lands on 43 and removes the pawn on 35.
        if (oldEp != NO_SQUARE && fileOf[from] != fileOf[to] && target == NO_PIECE) {
            const int taken = pieceOf[opp][PAWN];
            removePiece(taken, oldEp);
            undo.captured = true;
            undo.capturedPiece = taken;
            undo.captureSquare = oldEp;
            k ^= zobristPieceSquare[taken][oldEp];
        }
        if (to - from == 16 || from - to == 16) {  // a double push
            epSquare = to;
            k ^= zobristEnPassant[fileOf[to]];
        }
    }

    fiftyCounter = (pawnMove || undo.captured || castling) ? 0 : fiftyCounter + 1;

    // The pawn key follows pawns alone. A captured pawn comes out at captureSquare, which also
    // covers en passant, and a promoting pawn is taken out at from without being put back at to.
    if (undo.capturedPiece != NO_PIECE) {
        if (typeOf[undo.capturedPiece] == PAWN)
            pk ^= zobristPieceSquare[undo.capturedPiece][undo.captureSquare];
        phase = clampPhase(phase + phaseWeight[typeOf[undo.capturedPiece]]);
    }
    if (promotion != NO_PIECE)
        phase = clampPhase(phase - phaseWeight[typeOf[promotion]]);
    else if (pawnMove)
        pk ^= zobristPieceSquare[moved][to];

    sideToMove = opp;
    // The key carries one side key at a time, so XORing both swaps them.
    k ^= zobristSide[side] ^ zobristSide[opp];
    hashKey = k;
    pawnHashKey = pk;
    // keyHistory[historyIndex] is the key of the current position.
    keyHistory[++historyIndex] = k;
}

// Takes back the latest move, so records must be used in reverse order of play. Whatever stands on
// the to square is removed and movedPiece returns to from, which turns a promoted piece back into
// its pawn without a special case. The to square is emptied before a captured piece is put back.
void Board::unmakeMove(const UndoRecord& undo) {
    removePiece(squares[undo.to], undo.to);
    putPiece(undo.movedPiece, undo.from);
    fiftyCounter = undo.fiftyCounter;
    inCheck = undo.inCheck;
    phase = undo.phase;
    if (undo.captured) putPiece(undo.capturedPiece, undo.captureSquare);

    // makeMove castles only while castled is false for that side, so setting it to false here
    // restores the earlier value.
    if (undo.castledWhiteKingSide) {
        removePiece(WHITE_ROOK, F1);
        putPiece(WHITE_ROOK, H1);
        castled[WHITE] = false;
    } else if (undo.castledWhiteQueenSide) {
        removePiece(WHITE_ROOK, D1);
        putPiece(WHITE_ROOK, A1);
        castled[WHITE] = false;
    } else if (undo.castledBlackKingSide) {
        removePiece(BLACK_ROOK, F8);
        putPiece(BLACK_ROOK, H8);
        castled[BLACK] = false;
    } else if (undo.castledBlackQueenSide) {
        removePiece(BLACK_ROOK, D8);
        putPiece(BLACK_ROOK, A8);
        castled[BLACK] = false;
    }

    sideToMove ^= 1;
    --historyIndex;
    castleRights[WHITE] = undo.castleRights[WHITE];
    castleRights[BLACK] = undo.castleRights[BLACK];
    pawnHashKey = undo.pawnKey;
    epSquare = undo.epSquare;
    hashKey = undo.key;
}

// Passes the turn without touching the pieces. The from, to, movedPiece and capture fields are not
// written, so the record fits unmakeNullMove and not unmakeMove. inCheck is not saved either.
void Board::makeNullMove(UndoRecord& undo) {
    undo.castledWhiteKingSide = undo.castledWhiteQueenSide = false;
    undo.castledBlackKingSide = undo.castledBlackQueenSide = false;
    undo.key = hashKey;
    undo.epSquare = epSquare;
    undo.castleRights[WHITE] = castleRights[WHITE];
    undo.castleRights[BLACK] = castleRights[BLACK];
    undo.pawnKey = pawnHashKey;
    undo.phase = phase;
    undo.fiftyCounter = fiftyCounter;

    ++fiftyCounter;
    if (epSquare != NO_SQUARE) {
        hashKey ^= zobristEnPassant[fileOf[epSquare]];
        epSquare = NO_SQUARE;
    }
    const int side = sideToMove;
    sideToMove = side ^ 1;
    hashKey ^= zobristSide[side] ^ zobristSide[side ^ 1];
    keyHistory[++historyIndex] = hashKey;
}

void Board::unmakeNullMove(const UndoRecord& undo) {
    castleRights[WHITE] = undo.castleRights[WHITE];
    castleRights[BLACK] = undo.castleRights[BLACK];
    pawnHashKey = undo.pawnKey;
    epSquare = undo.epSquare;
    fiftyCounter = undo.fiftyCounter;
    phase = undo.phase;
    hashKey = undo.key;
    --historyIndex;
    sideToMove ^= 1;
}

namespace {

// Reads "e2e4" or "e7e8q" strictly; the promotion becomes the piece of `side`.
bool parseMoveText(const std::string& token, int side, Move& move) {
    if (token.size() != 4 && token.size() != 5) return false;
    for (int i = 0; i < 4; i += 2)
        if (token[i] < 'a' || token[i] > 'h' || token[i + 1] < '1' || token[i + 1] > '8') return false;
    // Squares count from a1 = 0 along the ranks to h8 = 63, so e7e8q gives from = 4 + 8 * 6 = 52
    // and to = 4 + 8 * 7 = 60.
    move.from = (token[0] - 'a') + 8 * (token[1] - '1');
    move.to = (token[2] - 'a') + 8 * (token[3] - '1');
    move.promotion = NO_PIECE;
    move.score = 0;
    move.kind = UNSCORED;
    if (token.size() == 5) {
        switch (token[4]) {
            case 'q':
                move.promotion = pieceOf[side][QUEEN];
                break;
            case 'r':
                move.promotion = pieceOf[side][ROOK];
                break;
            case 'b':
                move.promotion = pieceOf[side][BISHOP];
                break;
            case 'n':
                move.promotion = pieceOf[side][KNIGHT];
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

// Returns an empty string on success, or a message at the first token that fails; the moves before
// that token stay played.
std::string Board::playMoves(std::string moves) {
    // The loop cuts a token at each blank, so the last move needs one behind it.
    moves += " ";
    StringUtil::removeDoubleSpaces(moves);
    size_t start = 0;
    for (size_t blank = moves.find(' '); blank != std::string::npos; blank = moves.find(' ', start)) {
        const std::string token = moves.substr(start, blank - start);
        start = blank + 1;
        if (token.empty()) continue;

        // The validity test reads inCheck for castling.
        inCheck = isAttacked(sideToMove, kingSquare[sideToMove]);
        Move move;
        if (!parseMoveText(token, sideToMove, move)) return "bad move text: " + token;
        if (!isValidMove(move)) return "illegal move: " + token;

        // makeMove raises historyIndex before storing a key, so room is made first. The undo
        // record is dropped after each move, because moves played here are not taken back.
        if (historyIndex >= maxGameHistoryIndex) compactHistory();
        UndoRecord undo;
        makeMove(move, undo);
    }
    inCheck = isAttacked(sideToMove, kingSquare[sideToMove]);
    return std::string();
}

std::string Board::playMovesFromStart(std::string moves) {
    setStartPosition();
    return playMoves(std::move(moves));
}

void Board::compactHistory() {
    // Keys more than 100 plies back never decide a draw: a position that far
    // from its last capture or pawn move is drawn by the fifty-move rule anyway.
    const int keep = std::min({std::max(fiftyCounter, 0), historyIndex, 100}) + 1;
    // The extra one in keep is the current position. With historyIndex 500 and fiftyCounter 12,
    // keep is 13: entries 488..500 move to 0..12 and historyIndex becomes 12. Limiting by
    // historyIndex stops the copy from starting before the array.
    std::copy(keyHistory + historyIndex + 1 - keep, keyHistory + historyIndex + 1, keyHistory);
    std::fill(keyHistory + keep, keyHistory + historySize, std::uint64_t(0));
    historyIndex = keep - 1;
}
