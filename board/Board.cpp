/*
 * Turns FEN text into a complete position and computes from scratch the values that moves later
 * update step by step. setFen parses into a scratch copy through readFen, which clears it, reads
 * the fields from left to right, validates the result and then drops castling rights and
 * en-passant squares that cannot be used. Keys, phase and the check flag come last because they
 * depend on what is left after that. A fault travels up as non-empty text and ends the reading at
 * once.
 */
#include "board/Board.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "board/Pst.h"
#include "board/Zobrist.h"
#include "common/Constants.h"
#include "uci/StringUtil.h"

namespace {

// Keeps the phase within 0..32, the range Board.h gives for it: bare kings count 48 and become 32,
// and an extra promoted queen in a full set counts -8 and becomes 0.
int clampPhase(int p) { return p > 31 ? 32 : (p < 1 ? 0 : p); }

// The text up to the first blank (all of it when there is none).
std::string firstField(const std::string& text) { return text.substr(0, text.find(' ')); }

const char* colourName(int c) { return c == WHITE ? "White" : "Black"; }

// Square numbers are rank * 8 + file, so the low byte is rank 1 and the high byte rank 8.
constexpr Bitboard backRanks = 0xFF000000000000FFULL;

}  // namespace

Board::Board() {
    clear();
    setStartPosition();
}

// putPiece only adds to bitboards, counts and sums, so they must start from zero here. The fill of
// squares also covers the extra NO_SQUARE entry, which has to read as NO_PIECE.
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
    // readFen clears its board before it knows whether the text is sound, so it works on a copy.
    Board scratch(*this);
    std::string fault = scratch.readFen(fen);
    if (fault.empty()) *this = scratch;
    return fault;
}

void Board::setStartPosition() { readFen(std::string(startFen)); }

std::string Board::readFen(const std::string& fen) {
    const std::string placement = firstField(fen);
    std::string rest = StringUtil::getTextAfter(fen, " ");
    clear();

    std::string fault = readPlacement(placement);
    if (!fault.empty()) return fault;

    const std::string side = firstField(rest);
    if (side != "w" && side != "b")
        return side.empty() ? "the FEN has no side to move"
                            : "the side to move is '" + side + "', not w or b";
    sideToMove = side == "w" ? WHITE : BLACK;

    rest = StringUtil::getTextAfter(rest, " ");
    fault = readCastling(firstField(rest));
    if (!fault.empty()) return fault;

    rest = StringUtil::getTextAfter(rest, " ");
    std::string ep = firstField(rest);
    if (ep.size() >= 2 && ep[0] >= 'a' && ep[0] <= 'h' && ep[1] >= '1' && ep[1] <= '8') {
        int target = (ep[0] - 'a') + 8 * (ep[1] - '1');
        // The FEN names the square behind the pawn, epSquare the pawn itself: "e3" with Black to
        // move gives target 20 and epSquare 28, which is e4. A field like "-" leaves the NO_SQUARE
        // set by clear.
        epSquare = sideToMove == WHITE ? target - 8 : target + 8;
    }

    rest = StringUtil::getTextAfter(rest, " ");
    fiftyCounter = StringUtil::stringToInt(firstField(rest));
    rest = StringUtil::getTextAfter(rest, " ");
    historyIndex = StringUtil::stringToInt(rest);

    // Must pass before the code below, which relies on each side having exactly one king.
    fault = validate();
    if (!fault.empty()) return fault;

    // Rights need the king and the rook at home, or castling would move a
    // rook that is not there.
    const int home[2] = {E1, E8};
    for (int c = WHITE; c <= BLACK; ++c) {
        bool king = squares[home[c]] == pieceOf[c][KING];
        // From the e-file, +3 reaches the h-file and -4 the a-file: 4 gives 7 and 0, 60 gives 63
        // and 56.
        if (!king || squares[home[c] + 3] != pieceOf[c][ROOK]) castleRights[c] &= ~CASTLE_KING_SIDE;
        if (!king || squares[home[c] - 4] != pieceOf[c][ROOK]) castleRights[c] &= ~CASTLE_QUEEN_SIDE;
    }

    // Keep the en-passant square only when a pawn could really be taken on it.
    if (epSquare != NO_SQUARE) {
        int opp = sideToMove ^ 1;
        int forward = sideToMove == WHITE ? 8 : -8;  // the direction of the side to move's pawns
        int target = epSquare + forward;
        bool rightRank = rankOf[target] == (sideToMove == WHITE ? 5 : 2);
        // The rank test has to come first: "e1" with White to move yields epSquare -4, which must
        // not index squares. The last test wants the pawn's origin empty: for "e6" the target is
        // 44, the pawn 36 and the origin 52.
        if (!rightRank || squares[epSquare] != pieceOf[opp][PAWN] || squares[target] != NO_PIECE ||
            squares[target + forward] != NO_PIECE)
            epSquare = NO_SQUARE;
    }

    // Every count from 100 on means the same; the bound keeps it from overflowing.
    fiftyCounter = std::min(fiftyCounter, historySize);
    // The upper bound is 1024 - 256 - 1 = 767, which leaves 256 entries above it for the search.
    historyIndex = std::clamp(historyIndex, 0, maxGameHistoryIndex);

    // Rights and en-passant square are both hashed, so the key is taken after they have been
    // reduced to the usable ones.
    hashKey = computeKey();
    pawnHashKey = computePawnKey();
    keyHistory[historyIndex] = hashKey;
    phase = clampPhase(phaseCount());
    inCheck = isAttacked(sideToMove, kingSquare[sideToMove]);
    return std::string();
}

// Eight rank texts from rank 8 down, separated by "/", each describing its
// eight squares from the a-file: a piece letter for a piece, a digit 1 to 8
// for that many empty squares.
std::string Board::readPlacement(const std::string& field) {
    int rank = 7;
    int file = 0;
    const auto rankFault = [&rank](int squares) {
        return "rank " + std::to_string(rank + 1) + " of the board field describes " +
               (squares > 8 ? std::string("more than 8 squares")
                            : std::to_string(squares) + " squares instead of 8");
    };
    for (const char c : field) {
        if (c == '/') {
            if (file != 8) return rankFault(file);
            if (--rank < 0) return std::string("the board field has more than 8 ranks");
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return rankFault(file);
        } else if (const size_t piece = std::string_view(pieceLetters, 12).find(c);
                   piece != std::string::npos) {
            // Tested before placing, since file 8 would put the piece on the a-file of the rank
            // above.
            if (file == 8) return rankFault(9);
            // The letter's index in pieceLetters is used directly as the Piece value.
            putPiece(static_cast<int>(piece), rank * 8 + file++);
        } else {
            return "the board field holds '" + std::string(1, c) +
                   "', which is no piece letter and no count of 1 to 8 squares";
        }
    }
    // The text ended on a full rank too early: after three ranks, rank is 5 and 8 - 5 = 3 is
    // reported. A last rank that is itself incomplete falls through to the next test.
    if (rank > 0 && file == 8) {
        const int ranks = 8 - rank;
        return "the board field has " + std::to_string(ranks) + (ranks == 1 ? " rank" : " ranks") +
               " instead of 8";
    }
    if (file != 8) return rankFault(file);
    return std::string();
}

// "-" or the letters K, Q, k and q, in any order, each at most once. A missing
// field means no rights.
std::string Board::readCastling(const std::string& field) {
    if (field == "-") return std::string();
    for (const char c : field) {
        const size_t at = std::string_view("KQkq").find(c);
        if (at == std::string::npos)
            return "the castling field holds '" + std::string(1, c) + "', which is not K, Q, k or q";
        // Indices 0 and 1 are White, 2 and 3 Black, and even ones king side: 'k' is found at 2, so
        // Black king side.
        const int colour = at < 2 ? WHITE : BLACK;
        const int right = at % 2 == 0 ? CASTLE_KING_SIDE : CASTLE_QUEEN_SIDE;
        if (castleRights[colour] & right) return "the castling field names '" + std::string(1, c) + "' twice";
        castleRights[colour] |= right;
    }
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
    // lsb picks the lowest square, so a pawn on rank 1 is named before one on rank 8.
    if (misplaced) return "a pawn stands on " + std::string(squareNames[lsb(misplaced)]);
    int opp = sideToMove ^ 1;
    // The king squares are valid here because the loop has already insisted on one king per side.
    if (isAttacked(opp, kingSquare[opp])) return "the side not to move is in check";
    return std::string();
}

// Gives the node a key of its own, so its results stay apart from those of the full search of the
// same position.
std::uint64_t Board::exclusionKey() const { return hashKey ^ zobristExclusion; }

int Board::pstScore(int piece, int square, int phase) { return pstByPhase[phase][piece][square]; }

// The full starting set gives 48 - 16 - 16 - 16 = 0. Pawns and kings carry no units.
int Board::phaseCount() const {
    return 48 -
           2 * (pieceCount[WHITE_KNIGHT] + pieceCount[BLACK_KNIGHT] + pieceCount[WHITE_BISHOP] +
                pieceCount[BLACK_BISHOP]) -
           4 * (pieceCount[WHITE_ROOK] + pieceCount[BLACK_ROOK]) -
           8 * (pieceCount[WHITE_QUEEN] + pieceCount[BLACK_QUEEN]);
}

// The move counters stay out of the key, so a repeated position gets the same key and isDraw can
// find it. The file is enough for en passant, as the side to move fixes the rank.
std::uint64_t Board::computeKey() const {
    std::uint64_t k = 0;
    for (int s = 0; s < 64; ++s)
        if (squares[s] != NO_PIECE) k ^= zobristPieceSquare[squares[s]][s];
    k ^= zobristCastling[castleIndex[castleRights[WHITE]][castleRights[BLACK]]];
    if (epSquare != NO_SQUARE) k ^= zobristEnPassant[fileOf[epSquare]];
    k ^= zobristSide[sideToMove];
    return k;
}

// Kings and other pieces do not enter, so positions with the same pawns share a key; without pawns
// it is 0.
std::uint64_t Board::computePawnKey() const {
    std::uint64_t k = 0;
    for (int s = 0; s < 64; ++s)
        if (typeOf[squares[s]] == PAWN) k ^= zobristPieceSquare[squares[s]][s];
    return k;
}
