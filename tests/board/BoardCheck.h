// Test helpers: a recount of every incremental board field and a field-by-
// field comparison of two boards, each naming the first difference found.
#pragma once

#include <string>

#include "board/Board.h"
#include "board/Move.h"
#include "board/Pst.h"

// Empty when every derived field agrees with a recount from `squares`.
inline std::string recountFault(const Board& b) {
    // The recount starts from zero and reads nothing but the squares, so an error in an
    // incremental field cannot leak into the value it is compared with.
    Bitboard pieceBB[13] = {};
    Bitboard colourBB[2] = {};
    int pieceCount[13] = {}, colourCount[2] = {}, material[2] = {}, pstSum[2] = {};
    int kingSquare[2] = {NO_SQUARE, NO_SQUARE};
    for (int s = 0; s < 64; ++s) {
        int p = b.squares[s];
        if (p == NO_PIECE) continue;
        int c = colourOf[p];
        pieceBB[p] |= squareBB[s];
        colourBB[c] |= squareBB[s];
        ++pieceCount[p];
        ++colourCount[c];
        material[c] += pieceValue[p];
        pstSum[c] += pstPacked[p][s];
        if (typeOf[p] == KING) kingSquare[c] = s;
    }
    // The slot past the last real square must stay empty, so that a lookup with NO_SQUARE finds no
    // piece.
    if (b.squares[NO_SQUARE] != NO_PIECE) return "squares[NO_SQUARE]";
    for (int p = 0; p < 12; ++p) {
        if (b.pieceBB[p] != pieceBB[p]) return "pieceBB[" + std::to_string(p) + "]";
        if (b.pieceCount[p] != pieceCount[p]) return "pieceCount[" + std::to_string(p) + "]";
    }
    for (int c = 0; c < 2; ++c) {
        if (b.colourBB[c] != colourBB[c]) return "colourBB";
        if (b.colourCount[c] != colourCount[c]) return "colourCount";
        if (b.material[c] != material[c]) return "material";
        if (b.pstSum[c] != pstSum[c]) return "pstSum";
        if (b.kingSquare[c] != kingSquare[c]) return "kingSquare";
    }
    // The extra slot for no colour has to keep naming no square, just as squares[NO_SQUARE] has to
    // stay empty.
    if (b.kingSquare[NO_COLOUR] != NO_SQUARE) return "kingSquare[NO_COLOUR]";
    if (b.hashKey != b.computeKey()) return "key";
    if (b.pawnHashKey != b.computePawnKey()) return "pawnKey";
    // The newest history slot must hold the current position's key, after setting up a position as
    // well as after a move.
    if (b.keyHistory[b.historyIndex] != b.hashKey) return "keyHistory[historyIndex]";
    // Only the range is tested: the phase is clamped while a move is made, so its exact value can
    // depend on the moves that led here.
    if (b.phase < 0 || b.phase > 32) return "phase range";
    return std::string();
}

// Empty when the boards agree in every field (keyHistory up to the index).
inline std::string boardDifference(const Board& a, const Board& b) {
    // The first difference in this order is the one reported, so a changed square usually shows up
    // as a key difference.
    if (a.hashKey != b.hashKey) return "key";
    if (a.pawnHashKey != b.pawnHashKey) return "pawnKey";
    // Index 64 is included to compare the NO_SQUARE slot too.
    for (int s = 0; s < 65; ++s)
        if (a.squares[s] != b.squares[s]) return "squares[" + std::to_string(s) + "]";
    for (int p = 0; p < 13; ++p)
        if (a.pieceBB[p] != b.pieceBB[p] || a.pieceCount[p] != b.pieceCount[p]) return "piece sets";
    for (int c = 0; c < 2; ++c) {
        if (a.castleRights[c] != b.castleRights[c]) return "castleRights";
        if (a.castled[c] != b.castled[c]) return "castled";
        if (a.colourBB[c] != b.colourBB[c] || a.colourCount[c] != b.colourCount[c]) return "colour sets";
        if (a.material[c] != b.material[c] || a.pstSum[c] != b.pstSum[c]) return "material or pst";
    }
    for (int c = 0; c < 3; ++c)
        if (a.kingSquare[c] != b.kingSquare[c]) return "kingSquare";
    if (a.epSquare != b.epSquare) return "epSquare";
    if (a.sideToMove != b.sideToMove) return "sideToMove";
    if (a.historyIndex != b.historyIndex) return "historyIndex";
    // The indices are known to be equal by now, so one bound serves both boards. Slots above it
    // are leftovers of moves taken back and may differ.
    for (int i = 0; i <= a.historyIndex; ++i)
        if (a.keyHistory[i] != b.keyHistory[i]) return "keyHistory[" + std::to_string(i) + "]";
    if (a.fiftyCounter != b.fiftyCounter) return "fiftyCounter";
    if (a.phase != b.phase) return "phase";
    if (a.inCheck != b.inCheck) return "inCheck";
    return std::string();
}

// The pseudo-legal moves a search node would generate (inCheck set as the search sets it).
inline void generateAll(Board& b, MoveList& list) {
    list.count = 0;
    // The flag is refreshed before generating because the caller may have changed the board since
    // it was last set. This is why the board is not const.
    b.inCheck = b.isAttacked(b.sideToMove, b.kingSquare[b.sideToMove]);
    b.genPseudoLegal(list);
}
