/*
 * Scores a position for the side to move by collecting packed middlegame and endgame terms per
 * colour in an EvalInfo and blending their difference by game phase. evaluate first forms a cheap
 * score and returns it when it lies far outside the search window. Otherwise it adds mobility,
 * pawn, threat and king terms, each step reading attack sets left in the record by earlier ones.
 * The pawn table is the state kept between calls, besides its counters and the trace switch.
 */
#include "eval/Evaluation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "common/Constants.h"
#include "common/Output.h"
#include "common/Score.h"

namespace {

constexpr Bitboard lightSquares = 0x55AA55AA55AA55AAULL;
constexpr Bitboard darkSquares = 0xAA55AA55AA55AA55ULL;

constexpr PackedScore castledBonus = makeScore(20, -1);
constexpr PackedScore lostCastlingPenalty = makeScore(-20, 1);
constexpr PackedScore bishopPairBonus = makeScore(25, 25);

// A cheap score this far outside the window is returned as it stands: the
// terms left out seldom move a score that much.
constexpr int lazyMargin = 199;

// Below every mate score (and below the scores printed as mate), so that a
// heap of extra material never outranks a real mate.
constexpr int scoreLimit = 14000;

constexpr int clampScore(int v) { return std::max(-scoreLimit, std::min(scoreLimit, v)); }

// Adding packed values adds both halves at once, so the phase blend can wait until the end.
PackedScore total(const EvalInfo& info, int c) {
    return info.kingTerm[c] + info.pieceTerm[c] + info.pawnTerm[c] + info.mobilityTerm[c] +
           info.threatTerm[c];
}

int blendedScore(const EvalInfo& info) {
    const Board& b = *info.board;
    // Material is a plain number, the same in every phase, so it stays outside the blend. Both
    // differences are own minus opponent, which makes a positive result good for the side to move.
    int v = b.material[info.side] - b.material[info.opp] +
            interpolate(total(info, info.side) - total(info, info.opp), b.phase);
    return clampScore(v);
}

// Pawn capture squares by shifts; the masks drop the pawns a shift would wrap
// across the board's edge.
Bitboard whitePawnAttacks(Bitboard wp) {
    // White's captures towards the h-file add 9 to the square and those towards the a-file add 7.
    // Black's below subtract 9 towards the a-file and 7 towards the h-file, so the masks swap
    // places.
    return ((wp & pawnCaptureMask[1]) << 9) | ((wp & pawnCaptureMask[0]) << 7);
}
Bitboard blackPawnAttacks(Bitboard bp) {
    return ((bp & pawnCaptureMask[0]) >> 9) | ((bp & pawnCaptureMask[1]) >> 7);
}

void appendLine(std::string& text, std::string_view label, int value) {
    text.append(label);
    text.append(std::to_string(value));
    text.push_back('\n');
}

}  // namespace

// With mg 40, eg 80 and phase 8 this gives 24 * 40 / 32 + 8 * 80 / 32 = 30 + 20 = 50.
int interpolate(PackedScore v, int phase) { return interpolateSplit(egValue(v), mgValue(v), phase); }

std::string evalTraceText(const EvalInfo& info) {
    const Board& b = *info.board;
    const int phase = b.phase;
    const PackedScore white = total(info, WHITE);
    const PackedScore black = total(info, BLACK);

    std::string text;
    text.reserve(512);
    // 15000 is the king's entry in pieceValue; taking it off leaves readable material figures.
    appendLine(text, "Material[WHITE]:          ", b.material[WHITE] - 15000);
    appendLine(text, "Material[BLACK]:          ", b.material[BLACK] - 15000);
    appendLine(text, "Pieces(PST&Other)[WHITE]: ", interpolate(info.pieceTerm[WHITE], phase));
    appendLine(text, "Pieces(PST&Other)[BLACK]: ", interpolate(info.pieceTerm[BLACK], phase));
    appendLine(text, "Pawns[WHITE]:             ", interpolate(info.pawnTerm[WHITE], phase));
    appendLine(text, "Pawns[BLACK]:             ", interpolate(info.pawnTerm[BLACK], phase));
    appendLine(text, "Mobility&Space[WHITE]:    ", interpolate(info.mobilityTerm[WHITE], phase));
    appendLine(text, "Mobility&Space[BLACK]:    ", interpolate(info.mobilityTerm[BLACK], phase));
    appendLine(text, "Pieces threats[WHITE]:    ", interpolate(info.threatTerm[WHITE], phase));
    appendLine(text, "Pieces threats[BLACK]:    ", interpolate(info.threatTerm[BLACK], phase));
    appendLine(text, "King threats[WHITE]:      ", interpolate(info.kingTerm[WHITE], phase));
    appendLine(text, "King threats[BLACK]:      ", interpolate(info.kingTerm[BLACK], phase));
    appendLine(text, "Endgame score(WHITE):    ", egValue(white));
    appendLine(text, "Endgame score(BLACK):    ", egValue(black));
    appendLine(text, "Middlegame score(WHITE): ", mgValue(white));
    appendLine(text, "Middlegame score(BLACK): ", mgValue(black));

    // The last line is from White's point of view.
    const int s = info.score;
    text.append("Main eval:                ");
    // The score is for the side to move, so its sign flips when Black is to move: +30 for Black
    // prints as -30. Zero gets no sign.
    if (s != 0) text.push_back((s > 0) == (info.side == WHITE) ? '+' : '-');
    text.append(std::to_string(std::abs(s)));
    text.push_back('\n');
    return text;
}

Evaluation::Evaluation() : trace(false), pawnProbes(0), pawnHits(0) { clearPawnTable(); }

void Evaluation::clearPawnTable() { std::memset(static_cast<void*>(pawnTable), 0, sizeof(pawnTable)); }

void Evaluation::castleAndBishopPair(Colour c, EvalInfo& info) const {
    const Board& b = *info.board;
    // Having castled takes precedence over the rights. A side that has not castled but still may
    // gets neither term.
    if (b.castled[c])
        info.pieceTerm[c] += castledBonus;
    else if (b.castleRights[c] == CASTLE_NONE)
        info.pieceTerm[c] += lostCastlingPenalty;

    const Bitboard bishops = b.pieceBB[pieceOf[c][BISHOP]];
    // Tests the square colours, not the number of bishops: two bishops on light squares earn
    // nothing.
    if ((bishops & lightSquares) && (bishops & darkSquares)) info.pieceTerm[c] += bishopPairBonus;
}

int Evaluation::evaluate(const Board* board, int alpha, int beta, EvalInfo& info) {
    const Board& b = *board;
    info.board = board;
    info.side = b.sideToMove;
    info.opp = info.side ^ 1;
    // Sliding attacks in mobility are computed against this set.
    info.occupied = b.colourBB[WHITE] | b.colourBB[BLACK];
    info.pawns[WHITE] = b.pieceBB[WHITE_PAWN];
    info.pawns[BLACK] = b.pieceBB[BLACK_PAWN];
    info.pawns[NO_COLOUR] = 0;
    // The record arrives uninitialised from the short overload. Clearing it also gives the terms
    // and attack sets defined values when the cheap score is returned early.
    for (Bitboard& a : info.attacks) a = 0;
    for (int c = 0; c < 3; ++c) {
        info.sideAttacks[c] = 0;
        info.kingTerm[c] = 0;
        info.pawnTerm[c] = 0;
        info.mobilityTerm[c] = 0;
        info.threatTerm[c] = 0;
        // Piece terms start from the board's own piece-square sums; the other terms start at zero.
        info.pieceTerm[c] = c == NO_COLOUR ? 0 : b.pstSum[c];
    }
    info.score = 0;

    castleAndBishopPair(info.side, info);
    castleAndBishopPair(info.opp, info);

    int v = blendedScore(info);
    // With alpha -50 and beta 50, a cheap score below -249 or above 249 is returned at once. The
    // pawn table is then not probed, and a trace shows zero for the terms not reached.
    if (v < alpha - lazyMargin || v > beta + lazyMargin) {
        info.score = v;
        if (trace) sendText(evalTraceText(info));
        return v;
    }

    // Both colours' pawn attacks must be ready before the first mobility call, which reads the
    // enemy's to exclude squares and its own to find outposts.
    info.attacks[WHITE_PAWN] = whitePawnAttacks(info.pawns[WHITE]);
    info.attacks[BLACK_PAWN] = blackPawnAttacks(info.pawns[BLACK]);

    mobility(info.side, info);
    mobility(info.opp, info);

    const std::uint64_t pawnKey = b.pawnKey();
    // The low 18 bits of the key pick the slot. Different pawn positions can share one, so the
    // full key is compared before the entry is used.
    const PawnEntry& slot = pawnTable[pawnKey & pawnIndexMask];
    ++pawnProbes;
    if (slot.key == pawnKey) {
        ++pawnHits;
        const PawnEntry entry = slot;
        // On a hit only the passed-pawn terms are worked out anew, on top of the stored pawn
        // score; a miss scans the pawns of both sides.
        passedPawns(info.side, entry, info);
        passedPawns(info.opp, entry, info);
    } else {
        pawnStructure(info.side, info);
        pawnStructure(info.opp, info);
    }

    // These need the attack sets of both colours, so they must follow both mobility calls.
    // kingThreats must also come later because mobility assigns kingTerm outright and would wipe
    // out its penalty.
    pieceThreats(info.side, info);
    pieceThreats(info.opp, info);
    kingThreats(info.side, info);
    kingThreats(info.opp, info);

    v = blendedScore(info);
    info.score = v;
    if (trace) sendText(evalTraceText(info));
    return v;
}
