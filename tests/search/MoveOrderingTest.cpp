// Ordering scores and kinds of both scorers, the killer slots and the
// history counters.
#include <climits>

#include "search/MovePickerSupport.h"

using namespace pickertest;

namespace {

// Each row goes through both scorers. The simple scorer and the one with exchange values have
// their own expected score and kind, because a losing exchange changes the score only in the
// second.
struct ScoreCase {
    const char* what;
    const char* fen;
    const char* move;
    int history;  // counter of the mover and target square before scoring
    int simpleScore, simpleKind;
    int seeScore, seeKind;
};

// Rebuilds the expected score of a quiet move from the piece-square values at the board's phase,
// so the table stays right when those values are tuned. The sum is a plain int and suits only
// small history counts.
int quietScore(const Board& b, const Move& m, int history) {
    const int piece = b.squares[m.from];
    return 1000 + history + Board::pstScore(piece, m.to, b.phase) - Board::pstScore(piece, m.from, b.phase);
}

// INT_MIN cannot be mistaken for a real score in the table. The comparison below swaps it for
// quietScore, which needs the board and the move.
constexpr int QUIET_GAIN = INT_MIN;  // placeholder: 1000 + history + piece-square gain

}  // namespace

TEST(MoveOrdering, ScoreTableOfBothScorers) {
    // Captures show the material difference around a base: pawn takes queen is 60000 + 1180, queen
    // takes pawn 50000 - 1180. With exchange values the defended pawn drops to 40000 - 1180 yet
    // keeps its kind, and the knight stepping onto an attacked square gets -9415, without its
    // history of 500.
    const ScoreCase cases[] = {
        {"pawn takes queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0, 61180, GOOD_CAPTURE, 61180,
         GOOD_CAPTURE},
        {"queen takes undefended pawn", "4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 0, 48820,
         DOUBTFUL_CAPTURE, 48820, DOUBTFUL_CAPTURE},
        {"queen takes defended pawn", "4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 0, 48820,
         DOUBTFUL_CAPTURE, 40000 - 1180, DOUBTFUL_CAPTURE},
        {"knight takes bishop", "4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1", "e3d5", 0, 60005, GOOD_CAPTURE, 60005,
         GOOD_CAPTURE},
        {"bishop takes knight", "4k3/8/8/3n4/8/8/6B1/4K3 w - - 0 1", "g2d5", 0, 49995, DOUBTFUL_CAPTURE,
         49995, DOUBTFUL_CAPTURE},
        {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0, 60000, GOOD_CAPTURE, 60000,
         GOOD_CAPTURE},
        {"knight onto a square a pawn takes", "4k3/8/8/2p5/8/1N6/8/4K3 w - - 0 1", "b3d4", 500, QUIET_GAIN,
         QUIET, -415 - 9000, QUIET},
        {"safe quiet move with history", "4k3/8/8/8/8/1N6/8/4K3 w - - 0 1", "b3d4", 700, QUIET_GAIN, QUIET,
         QUIET_GAIN, QUIET},
        {"castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0, 50050, CASTLING, 50050, CASTLING},
        {"capture promotion", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 0, 95000, CAPTURE_PROMOTION, 95000,
         CAPTURE_PROMOTION},
        {"push promotion", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8n", 0, 90000, PUSH_PROMOTION, 90000,
         PUSH_PROMOTION},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = boardFrom(c.fen);
        const Move move = moveOf(board, c.move);
        for (bool withSee : {false, true}) {
            // Clearing on each pass leaves the counter set next as the only nonzero one, so no
            // earlier row can add to this score.
            clearOrderingTables();
            globalSearch.history[board.squares[move.from]][move.to] = c.history;
            MoveList list;
            list.moves[0] = move;
            list.count = 1;
            if (withSee)
                globalSearch.scoreWithSee(board, list);
            else
                globalSearch.scoreSimple(board, list);
            const int want = withSee ? c.seeScore : c.simpleScore;
            EXPECT_EQ(list.moves[0].score, want == QUIET_GAIN ? quietScore(board, move, c.history) : want)
                << (withSee ? "with exchange values" : "simple");
            EXPECT_EQ(list.moves[0].kind, withSee ? c.seeKind : c.simpleKind);
            // Scoring must only rate the moves: the cursor stays at the start and no entry is
            // added or dropped.
            EXPECT_EQ(list.cursor, 0u);
            EXPECT_EQ(list.count, 1u);
        }
    }
    // globalSearch is shared by the whole test program, so the history set here must not reach
    // later tests.
    clearOrderingTables();
}

TEST(MoveOrdering, ScorersLeaveHandedOutMovesAndAddTheLosingBonusAgain) {
    const Board board = boardFrom("4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1");
    MoveList list;
    list.moves[0] = moveOf(board, "d1d5");
    list.moves[0].score = 1234;  // handed out already: not to be touched
    list.moves[0].kind = GOOD_CAPTURE;
    list.moves[1] = moveOf(board, "d1d5");
    // The bonus is already in this score once, and the expected -25180 holds it twice. The same
    // capture scored afresh would get 48820, as in the table above, so the result also shows that
    // the LOSING_CAPTURE kind keeps the entry from being rated anew.
    list.moves[1].score = -1180 + moveKindBonus[LOSING_CAPTURE];  // left over by the capture stage
    list.moves[1].kind = LOSING_CAPTURE;
    list.count = 2;
    // Entries below the cursor count as handed out, so scoring has to begin at entry 1.
    list.cursor = 1;
    globalSearch.scoreSimple(board, list);
    EXPECT_EQ(list.moves[0].score, 1234);
    EXPECT_EQ(list.moves[1].score, -1180 - 24000);
    EXPECT_EQ(list.moves[1].kind, LOSING_CAPTURE);
    EXPECT_EQ(list.cursor, 1u);
}

TEST(MoveOrdering, HistorySumsSaturate) {
    const Board board = boardFrom("4k3/8/8/8/8/1N6/8/4K3 w - - 0 1");
    const Move move = moveOf(board, "b3d4");
    clearOrderingTables();
    // A reference, so the checks below see what updateHistory writes.
    int& counter = globalSearch.history[WHITE_KNIGHT][D4];

    globalSearch.updateHistory(board, move, 5);
    // The counter grows by the depth squared: 5 * 5 = 25.
    EXPECT_EQ(counter, 25);
    // Adding 25 here would pass INT_MAX by 22, so the counter has to stop at the limit instead of
    // overflowing.
    counter = INT_MAX - 3;
    globalSearch.updateHistory(board, move, 5);
    EXPECT_EQ(counter, INT_MAX);

    MoveList list;
    list.moves[0] = move;
    list.count = 1;
    globalSearch.scoreSimple(board, list);
    // Summed in long long because 1000 + INT_MAX does not fit an int. The scorer must give INT_MAX
    // unless the piece-square change is below -1000.
    const long long exact = 1000LL + INT_MAX + Board::pstScore(WHITE_KNIGHT, D4, board.phase) -
                            Board::pstScore(WHITE_KNIGHT, B3, board.phase);
    EXPECT_EQ(list.moves[0].score, exact > INT_MAX ? INT_MAX : exact);

    // Only quiet moves count.
    const Board captures = boardFrom("4k3/8/8/3b4/8/4N3/8/4K3 w - - 0 1");
    // Counted as a quiet move, this capture would add 81 at depth 9.
    globalSearch.updateHistory(captures, moveOf(captures, "e3d5"), 9);
    EXPECT_EQ(globalSearch.history[WHITE_KNIGHT][D5], 0);
    clearOrderingTables();
}

TEST(MoveOrdering, KillerSequence) {
    // Quiet moves, a capture, en passant, a promotion and castling for White.
    const Board board = boardFrom("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1");
    clearOrderingTables();
    const int ply = 7;
    // Points into the live table, so each check reads the slots as the last call left them.
    const Move* slots = globalSearch.killers[ply];
    const Move noSquare = {NO_SQUARE, A2, NO_PIECE, 0, UNSCORED};

    struct Step {
        const char* move;  // nullptr: a move with NO_SQUARE; "slot1": the second slot itself
        const char* first;
        const char* second;
    };
    // The steps build on each other: every row starts from the slots the row before it left, so
    // their order matters.
    const Step steps[] = {
        {"a1a8", "a1a1", "a1a1"},   // capture: nothing changes (the cleared slots read a1a1)
        {"e5d6", "a1a1", "a1a1"},   // en passant
        {"b7b8q", "a1a1", "a1a1"},  // promotion
        {nullptr, "a1a1", "a1a1"},  // no square
        {"a1b1", "a1b1", "a1a1"},   // the first quiet cutoff always enters slot 0
        {"h1h2", "h1h2", "a1b1"},   // a new move pushes the first into the second slot
        {"h1h2", "h1h2", "a1b1"},   // equal to slot 0: nothing changes
        {"a1b1", "a1b1", "h1h2"},   // equal to slot 1: the slots swap
        {"e1g1", "e1g1", "a1b1"},   // castling becomes a killer
        {"slot1", "a1b1", "e1g1"},  // the move handed in is slot 1 itself
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.move ? s.move : "no square");
        if (!s.move) {
            globalSearch.updateKillers(board, noSquare, ply);
        } else if (std::string(s.move) == "slot1") {
            // The argument lies in the table being rewritten. If it is taken by reference, copying
            // slot 0 down before saving it would leave e1g1 in both slots.
            globalSearch.updateKillers(board, slots[1], ply);
        } else {
            globalSearch.updateKillers(board, moveOf(board, s.move), ply);
        }
        const auto name = [](const Move& m) {
            return std::string(squareNames[m.from]) + std::string(squareNames[m.to]);
        };
        EXPECT_EQ(name(slots[0]), s.first);
        EXPECT_EQ(name(slots[1]), s.second);
        if (std::string(s.first) != "a1a1") {
            // The kind follows the slot, not the move: when a1b1 moves back up from the second
            // slot, it must change from KILLER_2 to KILLER_1.
            EXPECT_EQ(slots[0].kind, KILLER_1);
        }
        if (std::string(s.second) != "a1a1") {
            EXPECT_EQ(slots[1].kind, KILLER_2);
        }
        // A cleared slot has promotion 0, while a stored quiet move brings NO_PIECE from the
        // generator.
        EXPECT_EQ(slots[0].promotion, std::string(s.first) == "a1a1" ? 0 : NO_PIECE);
    }
    // Other plies are untouched.
    EXPECT_EQ(globalSearch.killers[ply - 1][0].from, 0);
    EXPECT_EQ(globalSearch.killers[ply + 1][0].to, 0);
    clearOrderingTables();
}
