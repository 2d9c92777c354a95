// The static evaluation: a tapered score of the position for the side to move,
// with a pawn hash table, a lazy cut-off against the search window and an
// optional text breakdown; and the static exchange evaluation of a move.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/Types.h"
#include "eval/PawnEntry.h"

class Board;
struct Move;

// The squares of each file, a to h.
inline constexpr std::array<Bitboard, 8> fileBB = {0x0101010101010101ULL,      0x0101010101010101ULL << 1,
                                                   0x0101010101010101ULL << 2, 0x0101010101010101ULL << 3,
                                                   0x0101010101010101ULL << 4, 0x0101010101010101ULL << 5,
                                                   0x0101010101010101ULL << 6, 0x0101010101010101ULL << 7};

// The record of one evaluation. Every term of a colour is that colour's own
// value, positive when good for it, whoever is to move.
struct EvalInfo {
    const Board* board;
    int side;
    int opp;
    Bitboard occupied;
    Bitboard attacks[13];     // by Piece; the king and NO_PIECE entries stay empty
    Bitboard sideAttacks[3];  // pawns, knights, bishops, rooks and queens of a colour
    Bitboard pawns[3];
    PackedScore kingTerm[3];
    PackedScore pieceTerm[3];
    PackedScore pawnTerm[3];
    PackedScore mobilityTerm[3];
    PackedScore threatTerm[3];
    int score;
};

// A packed score blended by game phase (0 = all pieces on, 32 = bare).
int interpolate(PackedScore v, int phase);

// The 17-line breakdown printed by "test eval".
std::string evalTraceText(const EvalInfo& info);

class Evaluation {
  public:
    static constexpr int pawnTableSize = 1 << 18;
    static constexpr std::uint64_t pawnIndexMask = pawnTableSize - 1;

    PawnEntry pawnTable[pawnTableSize];
    bool trace;  // write the breakdown of every evaluation to standard output
    // Pawn table statistics since construction (diagnostics only).
    std::uint64_t pawnProbes;
    std::uint64_t pawnHits;

    Evaluation();
    virtual ~Evaluation() = default;
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // Zeroes every pawn-table entry.
    void clearPawnTable();

    // The score for the side to move, within -14000..14000. A position that is
    // clearly outside (alpha, beta) gets a cheap score from material,
    // piece-square values, castling and bishop pair only.
    int evaluate(const Board* board, int alpha, int beta) {
        EvalInfo info;
        return evaluate(board, alpha, beta, info);
    }
    // The same, leaving the record of the call in `info`.
    int evaluate(const Board* board, int alpha, int beta, EvalInfo& info);

    // What the move wins in material when both sides go on capturing on its
    // target square with their cheapest pieces and may stop at any point;
    // 12800 for a king capture. The from square must hold a piece.
    int see(const Board& board, const Move& move) const;

    // The terms, each for one colour.
    void castleAndBishopPair(Colour c, EvalInfo& info) const;
    void mobility(Colour c, EvalInfo& info) const;
    void pieceThreats(Colour c, EvalInfo& info) const;
    void kingThreats(Colour c, EvalInfo& info) const;
    // Scans the pawns, adds their score and fills the entry of the pawn key.
    void pawnStructure(Colour c, EvalInfo& info);
    // Adds a stored entry's score and the terms of its passed pawns.
    void passedPawns(Colour c, const PawnEntry& entry, EvalInfo& info) const;
    PackedScore passedPawn(EvalInfo& info, Colour c, Square s, bool pawnEnding, bool supported) const;
};
