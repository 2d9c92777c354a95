#include <gtest/gtest.h>

#include <string>

#include "EvalTestSupport.h"
#include "common/Score.h"

namespace {

using namespace evaltest;

EvalInfo evaluateFresh(const Board& board) {
    Evaluation& eval = evaluator();
    eval.clearPawnTable();
    EvalInfo info;
    eval.evaluate(&board, -15000, 15000, info);
    return info;
}

const PawnEntry& entryOf(const Board& board) {
    return evaluator().pawnTable[board.pawnKey() & Evaluation::pawnIndexMask];
}

// White's whole pawn term, one fixture per rule (each total worked out pawn by
// pawn in the comment).
TEST(PawnStructure, RulesForSinglePawns) {
    const struct {
        const char* fen;
        PackedScore white;
        const char* why;
    } cases[] = {
        {"4k3/8/8/1p1p4/8/2P5/2P5/4K3 w - - 0 1", makeScore(-60, -72),
         "c2, c3: doubled (-10,-16) and isolated on a file without Black pawns (-20,-20) each; touching "
         "doubled pawns are no neighbours"},
        {"4k3/8/4p3/8/4P3/8/8/4K3 w - - 0 1", makeScore(-20, -10),
         "e4 isolated with a Black pawn on its file, which also rules out a candidate"},
        {"4k3/8/3p1p2/8/3P4/4P3/8/4K3 w - - 0 1", makeScore(10, -2),
         "d4 supported by e3, e3 only has d4 diagonally in front: both neighbours (5,-1); e3 is not "
         "backward"},
        {"4k3/8/2pp4/4p3/2P5/3P4/8/4K3 w - - 0 1", makeScore(-3, -12),
         "c4 neighbour (5,-1); d3 neighbour (5,-1) and backward behind e5 with d6 on its file (-13,-10)"},
        {"4k3/8/2p5/4p3/2P5/3P4/8/4K3 w - - 0 1", makeScore(-7, -15),
         "as before with the d-file open to Black: d3 backward (-17,-13)"},
        {"4k3/8/2ppp3/8/2P5/3P4/8/4K3 w - - 0 1", makeScore(10, -2),
         "e6 is two ranks beyond d3's capture squares: d3 is not backward"},
        {"4k3/8/3p4/8/4P3/8/8/4K3 w - - 0 1", makeScore(-5, -3),
         "e4 isolated (-20,-20), candidate with one helper against one blocker (15,17)"},
        {"4k3/8/3p1p2/8/4P3/8/8/4K3 w - - 0 1", makeScore(-20, -20), "e4 against two blockers: no candidate"},
        {"4k3/8/3p1p2/8/4P3/5P2/8/4K3 w - - 0 1", makeScore(25, 15),
         "e4 neighbour (5,-1) and candidate, two against two (15,17); f3 neighbour (5,-1)"},
        {"4k3/8/2pp4/8/2P1p3/3P4/8/4K3 w - - 0 1", makeScore(10, -2),
         "d3 attacks e4, so it is not backward however far its walk would go; both neighbours (5,-1)"},
    };
    for (const auto& c : cases) {
        const EvalInfo info = evaluateFresh(boardFrom(c.fen));
        EXPECT_EQ(mgValue(info.pawnTerm[WHITE]), mgValue(c.white)) << c.fen << ": " << c.why;
        EXPECT_EQ(egValue(info.pawnTerm[WHITE]), egValue(c.white)) << c.fen << ": " << c.why;
    }
}

TEST(PawnStructure, PassedSetsOfBothColours) {
    const struct {
        const char* fen;
        Bitboard white, black;
    } cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", squareBB[E4], 0},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0, 0},
        {"4k3/8/8/8/4P3/3p4/8/4K3 w - - 0 1", squareBB[E4], squareBB[D3]},
        // Only the front pawn of a doubled passed pair is scored as passed.
        {"4k3/8/8/4P3/4P3/8/8/4K3 w - - 0 1", squareBB[E5], 0},
        {"4k3/4p3/4p3/8/8/8/8/4K3 b - - 0 1", 0, squareBB[E6]},
    };
    for (const auto& c : cases) {
        const Board board = boardFrom(c.fen);
        evaluateFresh(board);
        EXPECT_EQ(entryOf(board).passed[WHITE], c.white) << c.fen;
        EXPECT_EQ(entryOf(board).passed[BLACK], c.black) << c.fen;
    }
}

// The rear pawn of the pair keeps its structure terms only: the pair's pawn
// term differs from the front pawn's alone by exactly those terms, as the
// front pawn's passed term is the same in both positions.
TEST(PawnStructure, RearPawnOfDoubledPassedPairGetsNoPassedTerm) {
    const Board pair = boardFrom("4k3/8/8/4P3/4P3/8/8/4K3 w - - 0 1");
    const Board single = boardFrom("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1");
    const EvalInfo withPair = evaluateFresh(pair);
    EXPECT_EQ(entryOf(pair).score[WHITE], makeScore(-60, -72));
    const EvalInfo alone = evaluateFresh(single);
    EXPECT_EQ(entryOf(single).score[WHITE], makeScore(-20, -20));
    EXPECT_EQ(withPair.pawnTerm[WHITE] - alone.pawnTerm[WHITE], makeScore(-40, -52));
}

// Pawn ending, a2 against a king six steps from a8: the pawn's distance counts
// as 5, so it wins the race only with White to move. Otherwise: unsupported
// rank 2 (5,10), king distances from a3 +30 - 35, free path (20,25).
TEST(PawnStructure, RaceRuleDependsOnTheSideToMove) {
    const struct {
        const char* fen;
        PackedScore pawnTerm;  // of the colour that has the pawn
    } cases[] = {
        {"8/8/8/8/7K/8/P5k1/8 w - - 0 1", makeScore(-20, -20) + makeScore(5, 10) + makeScore(0, 200)},
        {"8/8/8/8/7K/8/P5k1/8 b - - 0 1", makeScore(-20, -20) + makeScore(5, 5) + makeScore(20, 25)},
        // The mirror image from Black's side.
        {"8/p5K1/8/7k/8/8/8/8 b - - 0 1", makeScore(-20, -20) + makeScore(5, 10) + makeScore(0, 200)},
        {"8/p5K1/8/7k/8/8/8/8 w - - 0 1", makeScore(-20, -20) + makeScore(5, 5) + makeScore(20, 25)},
    };
    for (const auto& c : cases) {
        const Board board = boardFrom(c.fen);
        const EvalInfo info = evaluateFresh(board);
        const int owner = board.pieceBB[WHITE_PAWN] ? WHITE : BLACK;
        EXPECT_EQ(info.pawnTerm[owner], c.pawnTerm) << c.fen;
    }
}

// White pawn e4 against a king on a8, White's king on h1 (both four steps
// from e5, so the distance terms cancel): unsupported rank 4 (25,35) plus the
// pawn's isolated penalty (-20,-20) and whatever the path adds.
TEST(PawnStructure, PassedPawnPathAndPiecesBehind) {
    const struct {
        const char* fen;
        PackedScore pawnTerm;
        const char* why;
    } cases[] = {
        {"k7/8/8/4N3/4P3/8/8/7K w - - 0 1", makeScore(5, 15),
         "own knight on the square in front: nothing more"},
        {"k7/8/8/8/4P3/8/8/7K w - - 0 1", makeScore(45, 65), "pawn ending, race lost, free path (40,50)"},
        {"k7/2n5/8/8/4P3/8/8/7K w - - 0 1", makeScore(5, 15),
         "the c7 knight attacks e6 and e8: no free path"},
        {"k7/8/8/8/4P3/8/8/4R2K w - - 0 1", makeScore(45, 69), "free path and a rook behind (0,4)"},
        {"k7/8/8/8/4P3/8/8/4Q2K w - - 0 1", makeScore(45, 68), "free path and a queen behind (0,3)"},
    };
    for (const auto& c : cases) {
        const EvalInfo info = evaluateFresh(boardFrom(c.fen));
        EXPECT_EQ(mgValue(info.pawnTerm[WHITE]), mgValue(c.pawnTerm)) << c.fen << ": " << c.why;
        EXPECT_EQ(egValue(info.pawnTerm[WHITE]), egValue(c.pawnTerm)) << c.fen << ": " << c.why;
    }
}

// A hit must give what a miss gives, also when the kings and pieces around
// the same pawns have changed since the entry was written.
TEST(PawnTable, HitGivesTheSameTermsAsAMiss) {
    Evaluation& eval = evaluator();
    const struct {
        const char* writer;
        const char* reader;
    } cases[] = {
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "8/8/8/4P3/8/8/8/k3K3 w - - 0 1"},
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "4k3/8/8/4P3/8/8/8/3QK3 b - - 0 1"},
        {"8/8/8/8/7K/8/P5k1/8 w - - 0 1", "8/8/8/8/7K/8/P5k1/8 b - - 0 1"},
        {"4k3/8/8/1p1p4/8/2P5/2P5/4K3 w - - 0 1", "4k3/8/8/1p1p4/8/2P5/2P5/4K3 w - - 0 1"},
        {"r3k3/1p6/8/3N4/4P3/8/P3Q3/4K2R w K - 0 1", "r3k3/1p6/8/4N3/4P3/8/P2Q4/4K2R b K - 0 1"},
    };
    for (const auto& c : cases) {
        const Board writer = boardFrom(c.writer);
        const Board reader = boardFrom(c.reader);
        ASSERT_EQ(writer.pawnKey(), reader.pawnKey()) << c.reader;
        const EvalInfo miss = evaluateFresh(reader);

        eval.clearPawnTable();
        eval.evaluate(&writer, -15000, 15000);
        const std::uint64_t hits = eval.pawnHits;
        EvalInfo hit;
        const int score = eval.evaluate(&reader, -15000, 15000, hit);
        EXPECT_EQ(eval.pawnHits, hits + 1) << c.reader;
        EXPECT_EQ(hit.pawnTerm[WHITE], miss.pawnTerm[WHITE]) << c.reader;
        EXPECT_EQ(hit.pawnTerm[BLACK], miss.pawnTerm[BLACK]) << c.reader;
        EXPECT_EQ(score, miss.score) << c.reader;
    }
    for (std::string_view fen : benchmarkFens) {
        const Board board = boardFrom(std::string(fen));
        const EvalInfo miss = evaluateFresh(board);
        EvalInfo hit;
        eval.evaluate(&board, -15000, 15000, hit);
        EXPECT_EQ(hit.pawnTerm[WHITE], miss.pawnTerm[WHITE]) << fen;
        EXPECT_EQ(hit.pawnTerm[BLACK], miss.pawnTerm[BLACK]) << fen;
        EXPECT_EQ(hit.score, miss.score) << fen;
    }
}

TEST(PawnTable, PawnlessPositionHitsTheEmptyEntry) {
    Evaluation& eval = evaluator();
    eval.clearPawnTable();
    const Board board = boardFrom("8/8/3k4/8/8/3K4/8/4R3 w - - 0 1");
    ASSERT_EQ(board.pawnKey(), 0u);
    const std::uint64_t hits = eval.pawnHits, probes = eval.pawnProbes;
    EvalInfo info;
    eval.evaluate(&board, -15000, 15000, info);
    EXPECT_EQ(eval.pawnProbes, probes + 1);
    EXPECT_EQ(eval.pawnHits, hits + 1);
    EXPECT_EQ(info.pawnTerm[WHITE] | info.pawnTerm[BLACK], 0);
}

// Only the full key decides: an entry with the same index but another key is
// a miss, and the scan overwrites it.
TEST(PawnTable, SameIndexOtherKeyIsAMissThatOverwrites) {
    Evaluation& eval = evaluator();
    const Board board = boardFrom("4k3/8/3p4/8/4P3/8/8/4K3 w - - 0 1");
    const EvalInfo expected = evaluateFresh(board);
    PawnEntry& slot = eval.pawnTable[board.pawnKey() & Evaluation::pawnIndexMask];
    slot.key ^= std::uint64_t(1) << 40;
    slot.score[WHITE] = makeScore(999, 999);
    const std::uint64_t hits = eval.pawnHits;
    EvalInfo info;
    eval.evaluate(&board, -15000, 15000, info);
    EXPECT_EQ(eval.pawnHits, hits);
    EXPECT_EQ(info.pawnTerm[WHITE], expected.pawnTerm[WHITE]);
    EXPECT_EQ(slot.key, board.pawnKey());
    EXPECT_EQ(slot.score[WHITE], makeScore(-5, -3));
}

}  // namespace
