/*
 * Checks the move record and the fixed-capacity move list without needing a board. Most list tests
 * fill a list through setScores, which makes a move's from field its original position, so the
 * order after picking or sorting can be read from that field alone. Small cases are traced by
 * hand, and the larger sorts are compared with std::stable_sort.
 */
#include "board/Move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <type_traits>
#include <vector>

// The brace lists below depend on the field order from, to, promotion, score, kind; a constructor
// would stop Move from being an aggregate.
static_assert(std::is_aggregate_v<Move>, "moves are built in place");
static_assert(sizeof(Move) == 5 * sizeof(int), "five 32-bit fields");

namespace {

// Here from is only a label, the index at insertion, and may exceed 63. The scores must not
// outnumber the capacity: add drops the surplus, but the score is written to moves[i] regardless.
// The cursor is not reset, so pickNext needs a fresh list.
void setScores(MoveList& list, const std::vector<int>& scores) {
    list.count = 0;
    for (size_t i = 0; i < scores.size(); ++i) {
        list.add(static_cast<int>(i), static_cast<int>(i) + 8, NO_PIECE, UNSCORED);
        list.moves[i].score = scores[i];
    }
}

}  // namespace

TEST(MoveText, CoordinateNotation) {
    struct Case {
        Move move;
        const char* text;
    } cases[] = {
        {{E2, E4, NO_PIECE, 0, UNSCORED}, "e2e4"},
        {{E7, E8, WHITE_QUEEN, 0, PUSH_PROMOTION}, "e7e8q"},
        {{E2, E1, BLACK_KNIGHT, 0, PUSH_PROMOTION}, "e2e1n"},
        {{B7, A8, WHITE_ROOK, 0, CAPTURE_PROMOTION}, "b7a8r"},
        {{G2, H1, BLACK_BISHOP, 0, CAPTURE_PROMOTION}, "g2h1b"},
        {{H2, H1, BLACK_QUEEN, 0, PUSH_PROMOTION}, "h2h1q"},
        {{A7, A8, WHITE_KNIGHT, 0, PUSH_PROMOTION}, "a7a8n"},
        {{E1, G1, NO_PIECE, 0, CASTLING}, "e1g1"},
        {{A1, H8, NO_PIECE, 0, UNSCORED}, "a1h8"},
        {emptyMove, ""},
        {{NO_SQUARE, E4, NO_PIECE, 0, UNSCORED}, ""},
        {{E2, NO_SQUARE, WHITE_QUEEN, 0, UNSCORED}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.move.toString(), c.text) << c.text;
}

TEST(MoveRecords, EmptyAndCastlingMoves) {
    EXPECT_EQ(emptyMove.from, 64);
    EXPECT_EQ(emptyMove.to, 64);
    EXPECT_EQ(emptyMove.promotion, 12);
    EXPECT_EQ(emptyMove.score, 0);
    EXPECT_EQ(emptyMove.kind, 0);
    EXPECT_TRUE(isNoMove(emptyMove));
    const char* texts[] = {"e1g1", "e1c1", "e8g8", "e8c8"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(castlingMoves[i].toString(), texts[i]);
        EXPECT_EQ(castlingMoves[i].promotion, NO_PIECE);
        EXPECT_EQ(castlingMoves[i].kind, UNSCORED);
    }
    // Score and kind differ between a and b, yet they count as the same move.
    Move a{E2, E4, NO_PIECE, 5, QUIET}, b{E2, E4, NO_PIECE, 900, HASH_MOVE}, c{E2, E3, NO_PIECE, 5, QUIET};
    EXPECT_TRUE(sameMove(a, b));
    EXPECT_FALSE(sameMove(a, c));
}

TEST(MoveList, StartsEmptyAndDropsMovesPastCapacity) {
    MoveList list;
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.cursor, 0u);
    EXPECT_EQ(list.mark, 0u);
    EXPECT_EQ(list.stage, 0);
    for (int i = 0; i < 300; ++i) list.add(i % 64, (i + 1) % 64, NO_PIECE, QUIET);
    EXPECT_EQ(list.count, static_cast<std::uint64_t>(MoveList::capacity));
    // The last slot must still hold the move that first filled it; if later adds overwrote it, it
    // would hold 299 % 64 = 43.
    EXPECT_EQ(list.moves[MoveList::capacity - 1].from, (MoveList::capacity - 1) % 64);
    EXPECT_EQ(list.moves[3].kind, QUIET);
    EXPECT_EQ(list.moves[3].score, 0);
}

TEST(MoveList, PickNextTakesTheFirstOfTheHighest) {
    MoveList list;
    // Each pick swaps the best remaining move into the cursor's slot and advances the cursor. The
    // first pick gives 9, 5, 9, 1 and the second 9, 9, 5, 1, so the labels come out as 1, 2, 0, 3.
    setScores(list, {5, 9, 9, 1});
    Move* first = list.pickNext();
    EXPECT_EQ(first, &list.moves[0]);
    EXPECT_EQ(first->from, 1);
    EXPECT_EQ(list.moves[1].score, 5);  // the swap: 9, 5, 9, 1
    EXPECT_EQ(list.pickNext()->from, 2);
    EXPECT_EQ(list.pickNext()->from, 0);
    EXPECT_EQ(list.pickNext()->from, 3);
    EXPECT_EQ(list.cursor, 4u);

    MoveList single;
    // A negative score must be picked too, so zero cannot act as a floor in the search.
    setScores(single, {-7});
    EXPECT_EQ(single.pickNext(), &single.moves[0]);
    EXPECT_EQ(single.cursor, 1u);
}

TEST(MoveList, SortRootMovesBreaksScoreTiesByValue) {
    MoveList list;
    // Moves 0 and 2 tie at 10, and the larger value 9 puts move 2 first, against insertion order.
    // The values array is permuted along with the moves.
    setScores(list, {10, 20, 10});
    std::int64_t values[] = {7, 1, 9};
    list.sortRootMoves(values);
    EXPECT_EQ(list.moves[0].score, 20);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(list.moves[1].from, 2);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(list.moves[2].from, 0);
    EXPECT_EQ(values[2], 7);
}

// Against the standard stable sort, on lists with many ties; values must
// follow their moves.
TEST(MoveList, SortsAreStableAndCarryValues) {
    std::mt19937 rng(7);
    for (int size : {0, 1, 2, 17, MoveList::capacity}) {
        std::vector<int> scores(size);
        // Only the five scores from -2 to 2 occur, so 17 moves are certain to contain ties. The
        // cast precedes the subtraction to keep it signed.
        for (int& s : scores) s = static_cast<int>(rng() % 5) - 2;
        auto byScoreDescending = [](const Move& a, const Move& b) { return a.score > b.score; };

        MoveList plain;
        setScores(plain, scores);
        std::vector<Move> expected(plain.moves, plain.moves + size);
        std::stable_sort(expected.begin(), expected.end(), byScoreDescending);
        plain.sortByScore();
        for (int i = 0; i < size; ++i) ASSERT_EQ(plain.moves[i].from, expected[i].from) << size << " " << i;

        MoveList carried;
        setScores(carried, scores);
        std::vector<std::int64_t> values(size);
        // Each value encodes its move's label, so a value separated from its move shows up as a
        // mismatch.
        for (int i = 0; i < size; ++i) values[i] = 1000 + i;
        carried.sortByScoreWith(values.data());
        for (int i = 0; i < size; ++i) ASSERT_EQ(values[i], 1000 + carried.moves[i].from);

        MoveList tail;
        setScores(tail, scores);
        // Entries before start must stay put: with 17 moves, 0 to 7 keep their places and 8 to 16
        // are sorted.
        int start = size / 2;
        std::vector<Move> tailExpected(tail.moves, tail.moves + size);
        std::stable_sort(tailExpected.begin() + start, tailExpected.end(), byScoreDescending);
        tail.sortFrom(start);
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(tail.moves[i].from, tailExpected[i].from) << size << " " << i;
    }
}

TEST(MoveList, EmptyListsSortWithoutTouchingAnything) {
    MoveList list;
    list.moves[0] = emptyMove;  // a new list leaves its entries as it finds them
    list.sortByScore();
    list.sortFrom(0);
    // Null is acceptable here because an empty list has no values to move.
    list.sortByScoreWith(nullptr);
    list.sortRootMoves(nullptr);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.moves[0].from, NO_SQUARE);
}
