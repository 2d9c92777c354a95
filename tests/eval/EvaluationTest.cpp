#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "EvalTestSupport.h"
#include "common/Score.h"

// Counts heap allocations while `countAllocations` is set, to show that an
// evaluation without trace allocates nothing.
namespace {
std::atomic<bool> countAllocations{false};
std::atomic<long> allocationCount{0};
}  // namespace

// The replacement pairs malloc with free; the compiler, seeing it inlined
// into delete expressions, takes it for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (countAllocations) ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace evaltest;

constexpr int fullWindow = 15000;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The trace written by one evaluation, as it reaches standard output.
std::string traceOf(const Board& board, int alpha = -fullWindow, int beta = fullWindow) {
    Evaluation& eval = evaluator();
    eval.trace = true;
    testing::internal::CaptureStdout();
    eval.evaluate(&board, alpha, beta);
    eval.trace = false;
    return testing::internal::GetCapturedStdout();
}

TEST(Interpolate, BlendsEachHalfWithItsOwnTruncation) {
    const struct {
        int mg, eg, phase, expected;
    } cases[] = {
        {20, -1, 16, 10}, {-1, -1, 1, 0},      {0, 40, 32, 40},   {40, 0, 0, 40},
        {-33, 0, 0, -33}, {-33, -33, 16, -32}, {100, -50, 8, 63}, {-7, 200, 31, 193},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interpolate(makeScore(c.mg, c.eg), c.phase), c.expected)
            << "(" << c.mg << ", " << c.eg << ") at phase " << c.phase;
}

// Every term of a colour in the position must reappear for the other colour
// in the mirrored position, and so must the score, whatever the window.
void expectMirrorEqual(const Board& board, const std::string& where) {
    Evaluation& eval = evaluator();
    const Board mirror = mirrorOf(board);

    EvalInfo a, b;
    const int lazy = eval.evaluate(&board, fullWindow, fullWindow, a);
    ASSERT_EQ(lazy, eval.evaluate(&mirror, fullWindow, fullWindow, b)) << where;
    const int full = eval.evaluate(&board, -fullWindow, fullWindow, a);
    ASSERT_EQ(full, eval.evaluate(&mirror, -fullWindow, fullWindow, b)) << where;
    for (int c = WHITE; c <= BLACK; ++c) {
        ASSERT_EQ(a.pieceTerm[c], b.pieceTerm[c ^ 1]) << where;
        ASSERT_EQ(a.pawnTerm[c], b.pawnTerm[c ^ 1]) << where;
        ASSERT_EQ(a.mobilityTerm[c], b.mobilityTerm[c ^ 1]) << where;
        ASSERT_EQ(a.threatTerm[c], b.threatTerm[c ^ 1]) << where;
        ASSERT_EQ(a.kingTerm[c], b.kingTerm[c ^ 1]) << where;
    }
    for (int w : {lazy - 201, lazy - 200, lazy - 199, lazy + 198, lazy + 199, lazy + 200, full - 1, full}) {
        ASSERT_EQ(eval.evaluate(&board, w, w + 1), eval.evaluate(&mirror, w, w + 1))
            << where << " window " << w;
    }
}

TEST(Evaluation, MirroredBenchmarkPositionsScoreTheSame) {
    for (std::string_view fen : benchmarkFens)
        expectMirrorEqual(boardFrom(std::string(fen)), std::string(fen));
}

// Positions from the move trees of the benchmark positions: castled kings,
// promotions, captures and checks all turn up within three plies.
TEST(Evaluation, MirroredPositionsFromMoveTreesScoreTheSame) {
    long checked = 0, visited = 0;
    std::function<void(Board&, int)> walk = [&](Board& board, int depth) {
        if (depth < 3 || ++visited % 13 == 0) {
            expectMirrorEqual(board, fenOf(board));
            ++checked;
        }
        if (depth == 3 || testing::Test::HasFatalFailure()) return;
        for (const Move& m : legalMoves(board)) {
            UndoRecord undo;
            board.makeMove(m, undo);
            walk(board, depth + 1);
            board.unmakeMove(undo);
            if (testing::Test::HasFatalFailure()) return;
        }
    };
    for (std::string_view fen : benchmarkFens) {
        Board board = boardFrom(std::string(fen));
        walk(board, 0);
    }
    EXPECT_GT(checked, 10000);
}

// Computed by hand from the tables for this position (phase 30):
//   White: pst (17, -32); knight outpost (12, 10); rook on the open h-file
//     (17, 17); mobility knight 8 (48, 24), rook 9 (30, 18), queen 15 (5, 5);
//     closeness knight (8, 16), queen (5, 7); pawns: a2 isolated (-20, -20)
//     and candidate (5, 7), e4 isolated (-20, -20) and passed (25, 33)
//     (unsupported rank 4, king distances +15 - 20, blocked path, queen +3).
//   Black: pst (-10, -34); no castling rights (-20, 1); rook on the half-open
//     a-file (10, 10); rook mobility 9 (30, 18); b7 isolated and candidate
//     (-15, -13); the knight reaches e7 in the king zone (-4, -7).
TEST(Evaluation, TraceMatchesHandComputation) {
    const Board board = boardFrom("r3k3/1p6/8/3N4/4P3/8/P3Q3/4K2R w K - 0 1");
    ASSERT_EQ(board.phase, 30);
    evaluator().clearPawnTable();
    const std::string expected =
        "Material[WHITE]:          2535\n"
        "Material[BLACK]:          740\n"
        "Pieces(PST&Other)[WHITE]: -2\n"
        "Pieces(PST&Other)[BLACK]: -22\n"
        "Pawns[WHITE]:             0\n"
        "Pawns[BLACK]:             -12\n"
        "Mobility&Space[WHITE]:    49\n"
        "Mobility&Space[BLACK]:    17\n"
        "Pieces threats[WHITE]:    0\n"
        "Pieces threats[BLACK]:    0\n"
        "King threats[WHITE]:      21\n"
        "King threats[BLACK]:      -6\n"
        "Endgame score(WHITE):    65\n"
        "Endgame score(BLACK):    -25\n"
        "Middlegame score(WHITE): 132\n"
        "Middlegame score(BLACK): -9\n"
        "Main eval:                +1887\n";
    EXPECT_EQ(traceOf(board), expected);
    // A second run takes the pawn terms from the table and prints the same.
    EXPECT_EQ(traceOf(board), expected);
}

TEST(Evaluation, LastTraceLineIsFromWhitesPointOfView) {
    const struct {
        const char* fen;
        char sign;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", '+'},
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", '+'},
        {"3qk3/8/8/8/8/8/8/4K3 w - - 0 1", '-'},
        {"3qk3/8/8/8/8/8/8/4K3 b - - 0 1", '-'},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
    };
    for (const auto& c : cases) {
        const Board board = boardFrom(c.fen);
        const int score = evaluator().evaluate(&board, -fullWindow, fullWindow);
        const std::vector<std::string> trace = lines(traceOf(board));
        ASSERT_EQ(trace.size(), 17u) << c.fen;
        const std::string value = (c.sign ? std::string(1, c.sign) : "") + std::to_string(std::abs(score));
        EXPECT_EQ(trace[16], "Main eval:                " + value) << c.fen;
        EXPECT_EQ(c.sign == 0, score == 0) << c.fen;
    }
}

// The cheap score must lie more than 199 outside the window before it is
// taken; the full evaluation fills the mobility terms, the cheap one does not.
TEST(Evaluation, LazyExitStartsExactlyBeyondTheMargin) {
    for (const char* fen : {"1q2r1k1/5pb1/2bppnp1/p1p5/Nr2PPP1/1BBP4/1PP4Q/2KR3R w - - 0 1",
                            "8/1B3k2/4Rbp1/3Pp1p1/5p2/5P1P/3r2PK/8 b - - 0 1"}) {
        const Board board = boardFrom(fen);
        Evaluation& eval = evaluator();
        EvalInfo info;
        const int lazy = eval.evaluate(&board, fullWindow, fullWindow, info);
        ASSERT_EQ(info.mobilityTerm[WHITE] | info.mobilityTerm[BLACK], 0) << fen;
        const int full = eval.evaluate(&board, -fullWindow, fullWindow, info);
        ASSERT_NE(info.mobilityTerm[WHITE], 0) << fen;

        const struct {
            int alpha, beta;
            bool lazyExit;
        } windows[] = {
            {lazy + 199, lazy + 200, false},
            {lazy + 200, lazy + 201, true},  // score below alpha
            {lazy - 200, lazy - 199, false},
            {lazy - 201, lazy - 200, true},  // score above beta
        };
        for (const auto& w : windows) {
            const int v = eval.evaluate(&board, w.alpha, w.beta, info);
            EXPECT_EQ(v, w.lazyExit ? lazy : full) << fen << " window " << w.alpha << ", " << w.beta;
            EXPECT_EQ(info.mobilityTerm[WHITE] == 0, w.lazyExit) << fen << " window " << w.alpha;
        }
    }
}

TEST(Evaluation, TraceFromTheLazyExitShowsOnlyTheCheapTerms) {
    const Board board = boardFrom(std::string(benchmarkFens[1]));
    const std::vector<std::string> trace = lines(traceOf(board, fullWindow, fullWindow));
    ASSERT_EQ(trace.size(), 17u);
    for (int i = 4; i < 12; ++i) EXPECT_EQ(trace[i].substr(trace[i].size() - 2), " 0") << trace[i];
    EXPECT_NE(trace[2].substr(trace[2].size() - 2), " 0");
}

// pieceTerm beyond the piece-square sums, from the cheap path, which adds
// nothing but castling and the bishop pair.
TEST(Evaluation, CastlingAndBishopPair) {
    const struct {
        const char* fen;
        const char* moves;
        PackedScore white, black;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", makeScore(25, 25),
         makeScore(25, 25)},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", makeScore(-20, 1), makeScore(-20, 1)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", makeScore(20, -1), 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1 e8g8", makeScore(20, -1), makeScore(20, -1)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", "", 0, 0},
        // c1 and e3 are both dark squares; f1 is light.
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - - 0 1", "", makeScore(-20, 1), makeScore(-20, 1)},
        {"4k3/8/8/8/8/4B3/8/2B1KB2 w - - 0 1", "", makeScore(5, 26), makeScore(-20, 1)},
        {"2b1kb2/8/8/8/8/8/8/4K3 b - - 0 1", "", makeScore(-20, 1), makeScore(5, 26)},
    };
    for (const auto& c : cases) {
        Board board = boardFrom(c.fen);
        ASSERT_EQ(board.playMoves(c.moves), "") << c.fen;
        EvalInfo info;
        evaluator().evaluate(&board, fullWindow, fullWindow, info);
        EXPECT_EQ(info.pieceTerm[WHITE] - board.pstSum[WHITE], c.white) << c.fen << " " << c.moves;
        EXPECT_EQ(info.pieceTerm[BLACK] - board.pstSum[BLACK], c.black) << c.fen << " " << c.moves;
    }
}

TEST(Evaluation, EvaluatingAllocatesNothing) {
    std::vector<Board> boards;
    for (std::string_view fen : benchmarkFens) boards.push_back(boardFrom(std::string(fen)));
    Evaluation& eval = evaluator();
    eval.clearPawnTable();
    allocationCount = 0;
    countAllocations = true;
    for (int pass = 0; pass < 2; ++pass)  // misses, then hits of the pawn table
        for (const Board& b : boards) {
            eval.evaluate(&b, -fullWindow, fullWindow);
            eval.evaluate(&b, 0, 1);
        }
    countAllocations = false;
    EXPECT_EQ(allocationCount, 0);
}

// No table lookup may leave its bounds on a board the FEN reader would never
// give: a missing king, a pawn on its last rank.
TEST(Evaluation, StaysInsideItsTablesOnBoardsOutsidePlay) {
    Board board = boardFrom("4k3/1P6/8/8/8/8/6p1/R3K2R w - - 0 1");
    board.removePiece(BLACK_KING, E8);
    board.removePiece(WHITE_PAWN, B7);
    board.putPiece(WHITE_PAWN, B8);
    board.removePiece(BLACK_PAWN, G2);
    board.putPiece(BLACK_PAWN, G1);
    const int v = evaluator().evaluate(&board, -fullWindow, fullWindow);
    EXPECT_EQ(v, 14000);  // a king's worth of material, clamped below every mate score
}

}  // namespace
