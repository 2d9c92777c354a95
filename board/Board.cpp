#include "board/Board.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "board/Pst.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "uci/StringUtil.h"

namespace {

int clampPhase(int p) { return p > 31 ? 32 : (p < 1 ? 0 : p); }

// The text up to the first blank (all of it when there is none).
std::string firstField(const std::string& text) { return text.substr(0, text.find(' ')); }

const char* colourName(int c) { return c == WHITE ? "White" : "Black"; }

constexpr Bitboard backRanks = 0xFF000000000000FFULL;

}  // namespace

Board::Board() {
    clear();
    setStartPosition();
}

void Board::clear() {
    hashKey = 0;
    pawnHashKey = 0;
    std::fill(std::begin(pieceBB), std::end(pieceBB), Bitboard(0));
    std::fill(std::begin(pieceCount), std::end(pieceCount), 0);
    std::fill(std::begin(keyHistory), std::end(keyHistory), std::uint64_t(0));
    std::fill(std::begin(squares), std::end(squares), int(NO_PIECE));
    std::fill(std::begin(colourBB), std::end(colourBB), Bitboard(0));
    std::fill(std::begin(colourCount), std::end(colourCount), 0);
    std::fill(std::begin(material), std::end(material), 0);
    std::fill(std::begin(pstSum), std::end(pstSum), 0);
    castleRights[WHITE] = castleRights[BLACK] = CASTLE_NONE;
    castled[WHITE] = castled[BLACK] = false;
    epSquare = NO_SQUARE;
    sideToMove = WHITE;
    std::fill(std::begin(kingSquare), std::end(kingSquare), int(NO_SQUARE));
    historyIndex = 0;
    fiftyCounter = 0;
    phase = 0;
    inCheck = false;
}

std::string Board::setFen(std::string fen) {
    Board scratch(*this);
    std::string fault = scratch.readFen(fen);
    if (fault.empty()) *this = scratch;
    return fault;
}

void Board::setStartPosition() { readFen(std::string(startFen)); }

std::string Board::readFen(const std::string& fen) {
    std::string placement = firstField(fen) + "/";
    std::string rest = StringUtil::getTextAfter(fen, " ");
    clear();

    // Each rank text is read from its h-file end; the square index runs on
    // from one rank text to the next, so a short rank shifts the ones below.
    int index = 63;
    size_t start = 0;
    for (size_t slash = placement.find('/'); slash != std::string::npos; slash = placement.find('/', start)) {
        for (size_t i = slash; i-- > start;) {
            unsigned char c = static_cast<unsigned char>(placement[i]);
            if (std::isalpha(c)) {
                if (index < 0) return "the board field describes more than 64 squares";
                const char* letter = std::strchr(pieceLetters, c);
                int piece = letter ? static_cast<int>(letter - pieceLetters) : NO_PIECE;
                if (piece < NO_PIECE) putPiece(piece, index);
                --index;
            } else if (std::isdigit(c)) {
                index -= StringUtil::charToInt(static_cast<char>(c));
                if (index < -1) return "the board field describes more than 64 squares";
            }
        }
        start = slash + 1;
    }

    sideToMove = !rest.empty() && rest[0] == 'w' ? WHITE : BLACK;

    rest = StringUtil::getTextAfter(rest, " ");
    std::string castling = firstField(rest);
    castleRights[WHITE] = StringUtil::contains(castling, "KQ")  ? CASTLE_BOTH
                          : StringUtil::contains(castling, "K") ? CASTLE_KING_SIDE
                          : StringUtil::contains(castling, "Q") ? CASTLE_QUEEN_SIDE
                                                                : CASTLE_NONE;
    castleRights[BLACK] = StringUtil::contains(castling, "kq")  ? CASTLE_BOTH
                          : StringUtil::contains(castling, "k") ? CASTLE_KING_SIDE
                          : StringUtil::contains(castling, "q") ? CASTLE_QUEEN_SIDE
                                                                : CASTLE_NONE;

    rest = StringUtil::getTextAfter(rest, " ");
    std::string ep = firstField(rest);
    if (ep.size() >= 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8') {
        int target = (ep[0] - 'a') + 8 * (ep[1] - '1');
        epSquare = sideToMove == WHITE ? target - 8 : target + 8;
    }

    rest = StringUtil::getTextAfter(rest, " ");
    fiftyCounter = StringUtil::stringToInt(firstField(rest));
    rest = StringUtil::getTextAfter(rest, " ");
    historyIndex = StringUtil::stringToInt(rest);

    std::string fault = validate();
    if (!fault.empty()) return fault;

    // Rights need the king and the rook at home, or castling would move a
    // rook that is not there.
    const int home[2] = {E1, E8};
    for (int c = WHITE; c <= BLACK; ++c) {
        bool king = squares[home[c]] == pieceOf[c][KING];
        if (!king || squares[home[c] + 3] != pieceOf[c][ROOK]) castleRights[c] &= ~CASTLE_KING_SIDE;
        if (!king || squares[home[c] - 4] != pieceOf[c][ROOK]) castleRights[c] &= ~CASTLE_QUEEN_SIDE;
    }

    // Keep the en-passant square only when a pawn could really be taken on it.
    if (epSquare != NO_SQUARE) {
        int opp = sideToMove ^ 1;
        int forward = sideToMove == WHITE ? 8 : -8;  // the direction of the side to move's pawns
        int target = epSquare + forward;
        bool rightRank = rankOf[target] == (sideToMove == WHITE ? 5 : 2);
        if (!rightRank || squares[epSquare] != pieceOf[opp][PAWN] || squares[target] != NO_PIECE ||
            squares[target + forward] != NO_PIECE)
            epSquare = NO_SQUARE;
    }

    // Every count from 100 on means the same; the bound keeps it from overflowing.
    fiftyCounter = std::min(fiftyCounter, historySize);
    historyIndex = std::clamp(historyIndex, 0, maxGameHistoryIndex);

    hashKey = computeKey();
    pawnHashKey = computePawnKey();
    keyHistory[historyIndex] = hashKey;
    phase = clampPhase(phaseCount());
    return std::string();
}

std::string Board::validate() const {
    for (int c = WHITE; c <= BLACK; ++c) {
        if (pieceCount[pieceOf[c][KING]] != 1)
            return std::string(colourName(c)) + " has " + std::to_string(pieceCount[pieceOf[c][KING]]) +
                   " kings instead of one";
        if (colourCount[c] > 16)
            return std::string(colourName(c)) + " has " + std::to_string(colourCount[c]) + " pieces";
        if (pieceCount[pieceOf[c][PAWN]] > 8)
            return std::string(colourName(c)) + " has " + std::to_string(pieceCount[pieceOf[c][PAWN]]) +
                   " pawns";
    }
    Bitboard misplaced = (pieceBB[WHITE_PAWN] | pieceBB[BLACK_PAWN]) & backRanks;
    if (misplaced) return "a pawn stands on " + std::string(squareNames[lsb(misplaced)]);
    int opp = sideToMove ^ 1;
    if (isAttacked(opp, kingSquare[opp])) return "the side not to move is in check";
    return std::string();
}

std::uint64_t Board::exclusionKey() const { return hashKey ^ zobristExclusion; }

int Board::pstScore(int piece, int square, int phase) { return pstByPhase[phase][piece][square]; }

int Board::phaseCount() const {
    return 48 -
           2 * (pieceCount[WHITE_KNIGHT] + pieceCount[BLACK_KNIGHT] + pieceCount[WHITE_BISHOP] +
                pieceCount[BLACK_BISHOP]) -
           4 * (pieceCount[WHITE_ROOK] + pieceCount[BLACK_ROOK]) -
           8 * (pieceCount[WHITE_QUEEN] + pieceCount[BLACK_QUEEN]);
}

std::uint64_t Board::computeKey() const {
    std::uint64_t k = 0;
    for (int s = 0; s < 64; ++s)
        if (squares[s] != NO_PIECE) k ^= zobristPieceSquare[squares[s]][s];
    k ^= zobristCastling[castleIndex[castleRights[WHITE]][castleRights[BLACK]]];
    if (epSquare != NO_SQUARE) k ^= zobristEnPassant[fileOf[epSquare]];
    k ^= zobristSide[sideToMove];
    return k;
}

std::uint64_t Board::computePawnKey() const {
    std::uint64_t k = 0;
    for (int s = 0; s < 64; ++s)
        if (typeOf[squares[s]] == PAWN) k ^= zobristPieceSquare[squares[s]][s];
    return k;
}
