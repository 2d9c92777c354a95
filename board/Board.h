// The position record: piece placement as bitboards and a piece-on-square
// array, side to move, castling and en-passant state, and every quantity the
// search and the evaluation read (keys, material, piece-square sums, phase),
// all kept up to date incrementally by make and unmake. The start-up tables
// (magic attacks, Zobrist keys, piece-square values) must be built before the
// first Board is constructed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/Pst.h"
#include "common/Constants.h"
#include "common/Types.h"

struct Move;
class MoveList;

// What makeMove saves so that unmakeMove restores the position exactly. The
// caller keeps one per move made and hands the same record to the unmake.
struct UndoRecord {
    bool castledWhiteKingSide;
    bool castledWhiteQueenSide;
    bool castledBlackKingSide;
    bool castledBlackQueenSide;
    bool captured;  // en passant included
    bool promoted;
    std::uint64_t key;
    std::uint64_t pawnKey;
    int capturedPiece;  // NO_PIECE when none
    int captureSquare;  // the captured pawn's square for en passant; NO_SQUARE when none
    int castleRights[2];
    int epSquare;
    int movedPiece;
    int from;
    int to;
    int fiftyCounter;
    int phase;
    bool inCheck;
};

class Board {
  public:
    // keyHistory is indexed by historyIndex. The game line (a FEN's fullmove
    // number plus the moves of a "position" command) is kept at or below
    // maxGameHistoryIndex, so a search may add up to searchPlyReserve plies
    // (makes and null moves) on top of it. The search goes at most about 101
    // plies deep plus its quiescence, well inside the reserve.
    static constexpr int historySize = 1024;
    static constexpr int searchPlyReserve = 256;
    static constexpr int maxGameHistoryIndex = historySize - searchPlyReserve - 1;

    // The position key and the pawn key. (A data member cannot share its name
    // with the accessors key() and pawnKey(), hence the Hash in the names.)
    std::uint64_t hashKey;
    std::uint64_t pawnHashKey;
    Bitboard pieceBB[13];  // by Piece; the NO_PIECE entry means nothing
    int castleRights[2];   // CastleRights by colour
    bool castled[2];       // castled on this board since the last setFen
    int epSquare;          // the pawn that just made a double push (not the square behind it)
    int sideToMove;
    int squares[65];       // Piece on each square; entry NO_SQUARE is always NO_PIECE
    Bitboard colourBB[3];  // the NO_COLOUR entry means nothing
    int pieceCount[13];
    int colourCount[3];
    int material[3];  // pieceValue sums, kings included
    int pstSum[3];    // PackedScore sums of pstPacked
    std::uint64_t keyHistory[historySize];
    int historyIndex;  // keyHistory[historyIndex] == hashKey
    int fiftyCounter;
    int phase;          // 0 (all pieces) .. 32, clamped at every change
    int kingSquare[3];  // NO_SQUARE when absent; the NO_COLOUR entry is NO_SQUARE
    // Set when a position is set up (setFen, playMoves); make and unmake only
    // save and restore it, so the search stores it at every node.
    bool inCheck;

    Board();
    Board(const Board& other) = default;
    Board& operator=(const Board& other) = default;
    virtual ~Board() = default;

    // Reads a FEN into a scratch board and, when it is sound, replaces this
    // position with it. Returns the empty text on success; otherwise a short
    // description of the fault, with this board left unchanged.
    // Refused: a board field that is not eight ranks of eight squares in piece
    // letters and digits, a side to move other than w or b, a castling field
    // other than "-" or the letters KQkq each at most once, a side without
    // exactly one king, more than 16 pieces or 8 pawns for a side, a pawn on
    // the first or last rank, the side not to move in check. Castling rights
    // without king and rook at home are dropped; an en-passant field that no
    // pawn could use becomes NO_SQUARE; missing castling, en-passant and move
    // counter fields read as none and 0. The fullmove number becomes
    // historyIndex, clamped to 0..maxGameHistoryIndex. inCheck is set.
    std::string setFen(std::string fen);
    void setStartPosition();

    // Place and lift one piece; keys and phase are the caller's business.
    // Inline: make and unmake call them for every move.
    void putPiece(int piece, int square) {
        const int c = colourOf[piece];
        const Bitboard b = squareBB[square];
        pieceBB[piece] |= b;
        ++pieceCount[piece];
        squares[square] = piece;
        colourBB[c] |= b;
        material[c] += pieceValue[piece];
        pstSum[c] += pstPacked[piece][square];
        ++colourCount[c];
        if (typeOf[piece] == KING) kingSquare[c] = square;
    }
    void removePiece(int piece, int square) {
        const int c = colourOf[piece];
        const Bitboard b = squareBB[square];
        pieceBB[piece] ^= b;
        --pieceCount[piece];
        squares[square] = NO_PIECE;
        colourBB[c] ^= b;
        material[c] -= pieceValue[piece];
        pstSum[c] -= pstPacked[piece][square];
        --colourCount[c];
        if (typeOf[piece] == KING) kingSquare[c] = NO_SQUARE;
    }

    std::uint64_t key() const { return hashKey; }
    std::uint64_t pawnKey() const { return pawnHashKey; }
    // The key of a node searched with one move excluded.
    std::uint64_t exclusionKey() const;
    // pstByPhase[phase][piece][square]; reads no board field.
    static int pstScore(int piece, int square, int phase);
    // 48 minus the phase units of every knight, bishop, rook and queen; not clamped.
    int phaseCount() const;
    std::uint64_t computeKey() const;
    std::uint64_t computePawnKey() const;

    // Moves and null moves are taken back in reverse order, each with its own
    // record. They trust their input: the move must be legal here.
    void makeMove(const Move& move, UndoRecord& undo);
    void unmakeMove(const UndoRecord& undo);
    void makeNullMove(UndoRecord& undo);
    void unmakeNullMove(const UndoRecord& undo);

    // Plays coordinate moves ("e2e4 e7e5 e7e8q") separated by blanks. Each
    // token must be four or five characters (files a-h, ranks 1-8, promotion
    // q, r, b or n) and a legal move of the position reached; the first token
    // that is not stops the list, the moves before it stay played, and the
    // result names the token. Empty text when every move was played. inCheck
    // is set for the position reached.
    // Keeps the game line within maxGameHistoryIndex (see compactHistory).
    std::string playMoves(std::string moves);
    // The start position, then playMoves.
    std::string playMovesFromStart(std::string moves);
    // Moves the keys that the repetition test can still reach (the last
    // fiftyCounter + 1, at most 101) to the front of keyHistory.
    void compactHistory();

    // True when a piece of the colour opposite to `side` attacks the square;
    // false for NO_SQUARE.
    bool isAttacked(int side, int square) const;
    // Reads inCheck: the caller keeps it current for the side to move.
    bool canCastle(int side, int type) const;
    Bitboard pawnPushTargets(int square) const;

    // Pseudo-legal generators, appending to the list in ascending from-square,
    // then to-square order, promotions queen, knight, rook, bishop. Targets are
    // used as given (own pieces are not removed from them).
    void genPawnCaptures(MoveList& list, int side, Bitboard targets) const;
    void genPawnPushes(MoveList& list, int side, Bitboard targets, Bitboard pawns) const;
    void genKnightMoves(MoveList& list, int side, Bitboard targets, Bitboard knights) const;
    void genBishopMoves(MoveList& list, int side, Bitboard targets, Bitboard bishops) const;
    void genRookMoves(MoveList& list, int side, Bitboard targets, Bitboard rooks) const;
    void genQueenMoves(MoveList& list, int side, Bitboard targets) const;
    void genKingMoves(MoveList& list, int side, Bitboard targets) const;
    void genCastling(MoveList& list, int side) const;
    void genCaptures(MoveList& list, int side) const;
    void genQuiets(MoveList& list, int side) const;
    // A superset of the moves out of check; the side's king must be attacked.
    void genEvasions(MoveList& list, int side) const;
    // Every pseudo-legal move of the side to move: the evasions when in check,
    // otherwise captures and quiet moves. Reads inCheck.
    void genPseudoLegal(MoveList& list) const;

    // For a generated move of the side to move: its king is safe afterwards.
    // Reads inCheck: the caller keeps it current for the side to move.
    bool isLegal(const Move& move) const;
    // For a move from anywhere: it is a legal move of the side to move here.
    bool isValidMove(const Move& move) const;
    // Repetition (looked for at most min(fiftyCounter, historyIndex) plies
    // back), bare material, or the fifty-move rule. Inline: every search node
    // asks it. Reads inCheck: a checkmate ends the game before the fifty-move
    // rule can, so in check that rule needs a legal move.
    bool isDraw() const {
        if (fiftyCounter > 3) {
            // Never further back than the first stored key.
            const int limit = std::min(fiftyCounter, historyIndex);
            for (int i = 4; i <= limit; i += 2)
                if (keyHistory[historyIndex - i] == hashKey) return true;
        }
        if (!(pieceBB[WHITE_PAWN] | pieceBB[BLACK_PAWN]) && material[WHITE] + material[BLACK] <= 30420)
            return true;
        return fiftyCounter > 99 && (!inCheck || hasLegalMove());
    }
    // Reads inCheck: the caller keeps it current for the side to move.
    bool hasLegalMove() const;
    // A pawn changing file while a double push is on record: en passant when
    // the target square is empty. Judged before the move is made.
    bool isEnPassantShape(int from, int to) const {
        return typeOf[squares[from]] == PAWN && epSquare != NO_SQUARE && fileOf[from] != fileOf[to];
    }
    // A White pawn on the seventh rank or a Black one on the second, whoever
    // is to move: a promotion may be one move away.
    bool hasPawnOnSeventh() const {
        return ((pieceBB[WHITE_PAWN] & relativeRank7[WHITE]) |
                (pieceBB[BLACK_PAWN] & relativeRank7[BLACK])) != 0;
    }

  private:
    void clear();
    // Resets and reads the FEN into this board; returns a fault description.
    std::string readFen(const std::string& fen);
    std::string readPlacement(const std::string& field);
    std::string readCastling(const std::string& field);
    std::string validate() const;
    bool kingAttackedAfter(int side, int from, int to, int ks) const;
};
