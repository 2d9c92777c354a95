// Piece terms: mobility, knight outposts, rooks and queens on the seventh,
// rook files, closeness to the enemy king, threats on undefended pieces and
// attacks on the king zone.
#include <array>

#include "board/Board.h"
#include "board/Magic.h"
#include "common/Constants.h"
#include "common/Score.h"
#include "eval/Evaluation.h"

namespace {

using ScoreRow16 = std::array<PackedScore, 16>;

// Indexed by the number of squares counted in mobility. A knight reaches at most 8, so the zero
// entries after index 8 are not used.
constexpr ScoreRow16 knightMobility = {makeScore(-32, -16), makeScore(-16, -8), makeScore(0, 0),
                                       makeScore(8, 4),     makeScore(16, 8),   makeScore(24, 12),
                                       makeScore(32, 16),   makeScore(40, 20),  makeScore(48, 24)};

// A bishop reaches at most 13 squares, the last index filled here; three squares is the neutral
// point.
constexpr ScoreRow16 bishopMobility = {
    makeScore(-42, -28), makeScore(-24, -16), makeScore(-12, -8), makeScore(0, 0),   makeScore(6, 4),
    makeScore(12, 8),    makeScore(18, 12),   makeScore(24, 16),  makeScore(30, 20), makeScore(36, 24),
    makeScore(42, 28),   makeScore(48, 32),   makeScore(54, 36),  makeScore(60, 40)};

// A rook reaches at most 14 squares, the last index filled here.
constexpr ScoreRow16 rookMobility = {
    makeScore(-40, -24), makeScore(-30, -18), makeScore(-15, -9), makeScore(-5, -3), makeScore(5, 3),
    makeScore(10, 6),    makeScore(15, 9),    makeScore(20, 12),  makeScore(25, 15), makeScore(30, 18),
    makeScore(35, 21),   makeScore(40, 24),   makeScore(45, 27),  makeScore(50, 30), makeScore(55, 33)};

// By king distance 0..7; entry 8 is the distance to a missing king.
using TropismRow = std::array<PackedScore, 9>;

// Flat up to distance 2, then falling to nothing at 7. The endgame half is the larger, so
// closeness counts for more as pieces come off.
constexpr TropismRow knightTropism = {makeScore(12, 24), makeScore(12, 24), makeScore(12, 24),
                                      makeScore(8, 16),  makeScore(6, 12),  makeScore(4, 8),
                                      makeScore(2, 4),   makeScore(0, 0),   makeScore(0, 0)};
constexpr TropismRow bishopTropism = {makeScore(14, 28), makeScore(12, 24), makeScore(10, 20),
                                      makeScore(8, 16),  makeScore(6, 12),  makeScore(4, 8),
                                      makeScore(2, 4),   makeScore(0, 0),   makeScore(0, 0)};
constexpr TropismRow rookTropism = {makeScore(28, 42), makeScore(24, 36), makeScore(20, 30),
                                    makeScore(16, 24), makeScore(12, 18), makeScore(8, 12),
                                    makeScore(4, 6),   makeScore(0, 0),   makeScore(0, 0)};
constexpr TropismRow queenTropism = {makeScore(35, 49), makeScore(30, 42), makeScore(25, 35),
                                     makeScore(20, 28), makeScore(15, 21), makeScore(10, 14),
                                     makeScore(5, 7),   makeScore(0, 0),   makeScore(0, 0)};

// White's outposts; Black's are the same squares seen from the other side.
constexpr std::array<std::array<PackedScore, 65>, 3> knightOutpost = [] {
    // Squares not listed stay zero, which mobility reads as no outpost. The NO_COLOUR row stays
    // zero as well.
    std::array<std::array<PackedScore, 65>, 3> t{};
    const struct {
        Square square;
        PackedScore weight;
    } white[] = {
        {C3, makeScore(5, 3)},   {F3, makeScore(5, 3)},   {D3, makeScore(7, 5)},   {E3, makeScore(7, 5)},
        {B4, makeScore(4, 2)},   {G4, makeScore(4, 2)},   {B5, makeScore(4, 2)},   {G5, makeScore(4, 2)},
        {C4, makeScore(7, 5)},   {F4, makeScore(7, 5)},   {C5, makeScore(7, 5)},   {F5, makeScore(7, 5)},
        {D4, makeScore(12, 10)}, {E4, makeScore(12, 10)}, {D5, makeScore(12, 10)}, {E5, makeScore(12, 10)}};
    for (const auto& o : white) {
        t[WHITE][o.square] = o.weight;
        // Mirrors the rank and keeps the file: c3 = 18 becomes (7 - 2) * 8 + 2 = 42, which is c6.
        t[BLACK][(7 - o.square / 8) * 8 + o.square % 8] = o.weight;
    }
    return t;
}();

constexpr PackedScore rookOnSeventh = makeScore(15, 25);
constexpr PackedScore queenOnSeventh = makeScore(10, 15);
constexpr PackedScore rookOpenFile = makeScore(17, 17);
constexpr PackedScore rookHalfOpenFile = makeScore(10, 10);

// By attacker type (pawn..queen) and victim type (pawn..king, none).
constexpr PackedScore threatWeight[5][7] = {
    {0, makeScore(2, 3), makeScore(2, 3), makeScore(3, 5), makeScore(15, 20), makeScore(20, 25), 0},
    {0, makeScore(5, 10), makeScore(5, 10), makeScore(5, 10), makeScore(10, 15), makeScore(15, 20), 0},
    {0, makeScore(5, 10), makeScore(5, 10), makeScore(5, 10), makeScore(10, 15), makeScore(15, 20), 0},
    {0, makeScore(3, 5), makeScore(3, 5), 0, makeScore(5, 10), makeScore(10, 15), 0},
    {0, makeScore(2, 4), makeScore(2, 4), makeScore(2, 4), 0, makeScore(10, 15), 0},
};

// By attacker type and the number of king-zone squares attacked.
constexpr std::array<std::array<PackedScore, 10>, 6> kingZoneWeight = [] {
    const PackedScore perSquare[6] = {0, makeScore(4, 7), makeScore(4, 7), makeScore(5, 8), makeScore(6, 10),
                                      0};
    std::array<std::array<PackedScore, 10>, 6> t{};
    // Multiplying a packed value scales both halves, here small and not negative: three squares
    // hit by bishops give 3 * (4, 7) = (12, 21).
    for (int type = 0; type < 6; ++type)
        for (int k = 0; k < 10; ++k) t[type][k] = k * perSquare[type];
    return t;
}();

}  // namespace

// The trace labels this term "Mobility&Space"; no space term is scored.
void Evaluation::mobility(Colour c, EvalInfo& info) const {
    const Board& b = *info.board;
    const int them = c ^ 1;
    const Square ek = b.kingSquare[them];
    const Bitboard occ = info.occupied;
    // Squares that count as mobility: not held by an own piece and not attacked by an enemy pawn.
    // Squares with enemy pieces still count unless an enemy pawn guards them.
    const Bitboard area = ~(b.colourBB[c] | info.attacks[pieceOf[them][PAWN]]);
    // The enemy king on its own back rank. A missing king has an empty squareBB entry, so the
    // result is false.
    const bool enemyKingOnEighth = (squareBB[ek] & relativeRank8[c]) != 0;
    const Bitboard ownPawns = info.pawns[c];
    const Bitboard enemyPawns = info.pawns[them];

    PackedScore mobilityScore = 0, pieceScore = 0, kingScore = 0;

    Bitboard knightSet = 0;
    for (Bitboard pieces = b.pieceBB[pieceOf[c][KNIGHT]]; pieces;) {
        const Square s = popLsb(pieces);
        const Bitboard a = knightAttacks[s];
        // The stored set keeps every attacked square, including guarded own pieces. Only the
        // mobility count is narrowed to area, because the threat terms need the full set.
        knightSet |= a;
        mobilityScore += knightMobility[popCount(a & area)];
        // An outpost needs a weight for the square, an own pawn guarding it and no enemy pawn
        // attacking it at present.
        if (knightOutpost[c][s] != 0 && (info.attacks[pieceOf[c][PAWN]] & squareBB[s]) &&
            !(info.attacks[pieceOf[them][PAWN]] & squareBB[s]))
            pieceScore += knightOutpost[c][s];
        // Tropism rows have nine entries because the distance to NO_SQUARE can be 8.
        kingScore += knightTropism[squareDistance(s, ek)];
    }

    Bitboard bishopSet = 0;
    for (Bitboard pieces = b.pieceBB[pieceOf[c][BISHOP]]; pieces;) {
        const Square s = popLsb(pieces);
        const Bitboard a = bishopAttacks(s, occ);
        bishopSet |= a;
        mobilityScore += bishopMobility[popCount(a & area)];
        kingScore += bishopTropism[squareDistance(s, ek)];
    }

    Bitboard rookSet = 0;
    for (Bitboard pieces = b.pieceBB[pieceOf[c][ROOK]]; pieces;) {
        const Square s = popLsb(pieces);
        const Bitboard a = rookAttacks(s, occ);
        rookSet |= a;
        mobilityScore += rookMobility[popCount(a & area)];
        // Pays only while the rook is on the seventh rank and the enemy king is behind it on the
        // eighth, each as seen from this colour.
        if ((squareBB[s] & relativeRank7[c]) && enemyKingOnEighth) pieceScore += rookOnSeventh;
        const Bitboard file = fileBB[fileOf[s]];
        // An own pawn anywhere on the file, even behind the rook, rules out the bonus. An enemy
        // pawn alone makes the file half open, worth 10 instead of 17.
        if (!(file & ownPawns)) pieceScore += (file & enemyPawns) ? rookHalfOpenFile : rookOpenFile;
        kingScore += rookTropism[squareDistance(s, ek)];
    }

    Bitboard queenSet = 0;
    for (Bitboard pieces = b.pieceBB[pieceOf[c][QUEEN]]; pieces;) {
        const Square s = popLsb(pieces);
        // A queen moves as a bishop and a rook from the same square, so the two sets are joined.
        const Bitboard a = bishopAttacks(s, occ) | rookAttacks(s, occ);
        queenSet |= a;
        const int n = popCount(a & area);
        // A straight line in place of a table: 10 squares are neutral, 14 give +4 in both halves
        // and 3 give -7.
        mobilityScore += makeScore(n - 10, n - 10);
        if ((squareBB[s] & relativeRank7[c]) && enemyKingOnEighth) pieceScore += queenOnSeventh;
        kingScore += queenTropism[squareDistance(s, ek)];
    }

    // All pieces of a type are merged into one set, so later terms can tell which squares a type
    // attacks but not how many of its pieces do.
    info.attacks[pieceOf[c][KNIGHT]] = knightSet;
    info.attacks[pieceOf[c][BISHOP]] = bishopSet;
    info.attacks[pieceOf[c][ROOK]] = rookSet;
    info.attacks[pieceOf[c][QUEEN]] = queenSet;
    // King attacks are left out, so a piece attacked by the king alone does not count as a target
    // in pieceThreats.
    info.sideAttacks[c] = info.attacks[pieceOf[c][PAWN]] | knightSet | bishopSet | rookSet | queenSet;
    // Assigned, not added, so this has to run before kingThreats subtracts from the same field.
    info.kingTerm[c] = kingScore;
    info.mobilityTerm[c] += mobilityScore;
    info.pieceTerm[c] += pieceScore;
}

void Evaluation::pieceThreats(Colour c, EvalInfo& info) const {
    const Board& b = *info.board;
    const int them = c ^ 1;
    // Enemy pieces that this side attacks and no enemy pawn guards. A guard by another piece does
    // not remove a target.
    const Bitboard targets = b.colourBB[them] & ~info.attacks[pieceOf[them][PAWN]] & info.sideAttacks[c];
    if (!targets) return;

    // Each pair of attacker type and victim type counts once.
    for (int attacker = PAWN; attacker <= QUEEN; ++attacker) {
        // A knight hitting two rooks adds (5, 10) once, while a knight and a bishop both hitting
        // the queen add (10, 15) each.
        const Bitboard hit = targets & info.attacks[pieceOf[c][attacker]];
        if (!hit) continue;
        // The pawn column of threatWeight is zero, so an attacked pawn adds nothing. The king is
        // included, so a check scores here too.
        for (int victim = PAWN; victim <= KING; ++victim)
            if (hit & b.pieceBB[pieceOf[them][victim]]) info.threatTerm[c] += threatWeight[attacker][victim];
    }
}

void Evaluation::kingThreats(Colour c, EvalInfo& info) const {
    const Board& b = *info.board;
    const int them = c ^ 1;
    // The squares next to this colour's king, without the king's own square; a direct check alone
    // does not count. A missing king has an empty zone and so no penalty.
    const Bitboard zone = kingAttacks[b.kingSquare[c]];

    PackedScore sum = 0;
    // Starts at the knight, so enemy pawns near the king are not counted in this term.
    for (int type = KNIGHT; type <= QUEEN; ++type) {
        const Bitboard hit = zone & info.attacks[pieceOf[them][type]];
        if (!hit) continue;
        // Knights count once however many zone squares they reach.
        const int k = type == KNIGHT ? 1 : popCount(hit);
        // Squares are counted on the merged set of a type: two rooks hitting the same square count
        // it once. Rooks covering three zone squares cost 3 * (5, 8) = (15, 24). A zone has at
        // most 8 squares, within the ten columns of the table.
        sum += kingZoneWeight[type][k];
    }
    // The danger is charged to the king's own side, on top of the closeness bonus mobility stored
    // there for its pieces.
    info.kingTerm[c] -= sum;
}
