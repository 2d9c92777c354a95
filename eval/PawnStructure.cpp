// Pawn structure (doubled, isolated, neighbour, backward and candidate pawns),
// cached by pawn key, and the passed-pawn terms, which depend on kings and
// pieces and are computed at every evaluation.
#include <algorithm>
#include <array>

#include "board/Board.h"
#include "common/Constants.h"
#include "common/Score.h"
#include "eval/Evaluation.h"

namespace {

using RankRow = std::array<PackedScore, 8>;

// Tables by colour and rank, written by relative rank (from the colour's own
// first rank) and mirrored for Black.
constexpr std::array<RankRow, 2> byColour(const RankRow& relative) {
    std::array<RankRow, 2> t{};
    for (int r = 0; r < 8; ++r) {
        t[WHITE][r] = relative[r];
        t[BLACK][7 - r] = relative[r];
    }
    return t;
}

constexpr auto passedSupported = byColour({0, makeScore(20, 25), makeScore(25, 35), makeScore(30, 40),
                                           makeScore(35, 45), makeScore(50, 60), makeScore(60, 90), 0});
constexpr auto passedUnsupported = byColour({0, makeScore(5, 10), makeScore(15, 25), makeScore(25, 35),
                                             makeScore(35, 40), makeScore(40, 50), makeScore(40, 70), 0});
constexpr auto passedFreePath = byColour({0, makeScore(20, 25), makeScore(25, 35), makeScore(40, 50),
                                          makeScore(50, 60), makeScore(60, 70), makeScore(80, 90), 0});
constexpr auto candidateBonus = byColour(
    {0, makeScore(5, 7), makeScore(9, 12), makeScore(15, 17), makeScore(18, 25), makeScore(27, 35), 0, 0});

constexpr PackedScore doubledPenalty = makeScore(-10, -16);
constexpr PackedScore isolatedOpenPenalty = makeScore(-20, -20);
constexpr PackedScore isolatedPenalty = makeScore(-20, -10);
constexpr PackedScore neighbourBonus = makeScore(5, -1);
constexpr PackedScore backwardOpenPenalty = makeScore(-17, -13);
constexpr PackedScore backwardPenalty = makeScore(-13, -10);
constexpr PackedScore raceWon = makeScore(0, 200);

constexpr Bitboard forward(Bitboard b, int c) { return c == WHITE ? b << 8 : b >> 8; }

// No knight, bishop, rook or queen on the board.
bool isPawnEnding(const EvalInfo& info) {
    const Board& b = *info.board;
    return info.occupied ==
           (b.pieceBB[WHITE_KING] | b.pieceBB[BLACK_KING] | info.pawns[WHITE] | info.pawns[BLACK]);
}

bool isSupported(Bitboard others, int c, Square s) { return kingAttacks[s] & supportSpan[c][s] & others; }

}  // namespace

void Evaluation::pawnStructure(Colour c, EvalInfo& info) {
    const Board& b = *info.board;
    const int them = c ^ 1;
    const Bitboard own = info.pawns[c];
    const Bitboard enemy = info.pawns[them];
    const Bitboard allPawns = own | enemy;
    const bool pawnEnding = isPawnEnding(info);

    PackedScore structure = 0, passedSum = 0;
    Bitboard passedSet = 0;

    for (Bitboard pawns = own; pawns;) {
        const Square s = popLsb(pawns);
        const Bitboard others = own & ~squareBB[s];
        const bool doubled = fileMask[s] & others;
        const bool isolated = !(adjacentFiles[s] & others);
        const bool openToEnemy = !(fileBB[fileOf[s]] & enemy);
        const bool supported = isSupported(others, c, s);

        if (doubled) structure += doubledPenalty;
        if (isolated)
            structure += openToEnemy ? isolatedOpenPenalty : isolatedPenalty;
        else if (kingAttacks[s] & others)
            structure += neighbourBonus;

        if (!(passedSpan[c][s] & enemy)) {
            // The rear pawn of a doubled passed pair is scored by the front one.
            if (!(doubled && (forwardFile[c][s] & others))) {
                passedSum += passedPawn(info, c, s, pawnEnding, supported);
                passedSet |= squareBB[s];
            }
            continue;
        }

        if (!isolated && !supported && !(supportSpan[c][s] & others)) {
            // Walk the capture squares forward to the first rank that holds a
            // pawn; an enemy pawn there or one rank further stops this pawn's
            // advance before an own pawn can cover it. The own pawn ahead on an
            // adjacent file ends the walk; the empty test only guards it.
            Bitboard a = pawnAttacks[c][s];
            if (!(a & enemy)) {
                while (a && !(a & allPawns)) a = forward(a, c);
                if ((a | forward(a, c)) & enemy)
                    structure += openToEnemy ? backwardOpenPenalty : backwardPenalty;
            }
        }

        if (!(forwardFile[c][s] & enemy)) {
            const int helpers = popCount(own & (squareBB[s] | supportSpan[c][s]));
            const int blockers = popCount(enemy & passedSpan[c][s]);
            if (helpers >= blockers) structure += candidateBonus[c][rankOf[s]];
        }
    }

    PawnEntry& entry = pawnTable[b.pawnKey() & pawnIndexMask];
    entry.key = b.pawnKey();
    entry.passed[c] = passedSet;
    entry.score[c] = structure;
    info.pawnTerm[c] += structure + passedSum;
}

void Evaluation::passedPawns(Colour c, const PawnEntry& entry, EvalInfo& info) const {
    info.pawnTerm[c] += entry.score[c];
    if (!entry.passed[c]) return;
    const bool pawnEnding = isPawnEnding(info);
    const Bitboard own = info.pawns[c];
    for (Bitboard passed = entry.passed[c]; passed;) {
        const Square s = popLsb(passed);
        info.pawnTerm[c] += passedPawn(info, c, s, pawnEnding, isSupported(own & ~squareBB[s], c, s));
    }
}

PackedScore Evaluation::passedPawn(EvalInfo& info, Colour c, Square s, bool pawnEnding,
                                   bool supported) const {
    const Board& b = *info.board;
    const int them = c ^ 1;
    const int rank = rankOf[s];
    // A pawn on its last rank has no square in front and is worth nothing here.
    if (rank == (c == WHITE ? 7 : 0)) return 0;

    const Square ek = b.kingSquare[them];
    const Square ok = b.kingSquare[c];
    PackedScore base = supported ? passedSupported[c][rank] : passedUnsupported[c][rank];

    if (pawnEnding) {
        const Square promo = c == WHITE ? s % 8 + 56 : s % 8;
        const int tempo = b.sideToMove == them ? 1 : 0;
        if (std::min(squareDistance(s, promo), 5) < squareDistance(ek, promo) - tempo) return base + raceWon;
    }

    const Square front = c == WHITE ? s + 8 : s - 8;
    PackedScore result = base + 5 * squareDistance(front, ek) - 5 * squareDistance(front, ok);
    if (b.squares[front] != NO_PIECE) return result;

    if (!(forwardFile[c][s] & (b.colourBB[them] | info.sideAttacks[them]))) result += passedFreePath[c][rank];
    const Bitboard file = fileBB[fileOf[s]];
    if ((file & b.pieceBB[pieceOf[c][QUEEN]]) && (info.attacks[pieceOf[c][QUEEN]] & squareBB[s])) result += 3;
    if ((file & b.pieceBB[pieceOf[c][ROOK]]) && (info.attacks[pieceOf[c][ROOK]] & squareBB[s])) result += 4;
    return result;
}
