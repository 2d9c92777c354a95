// A move record, its ordering classification, and the fixed-capacity list that
// every search node fills and hands out one move at a time.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/Types.h"

enum MoveKind : int {
    UNSCORED,
    HASH_MOVE,
    GOOD_CAPTURE,
    CAPTURE_PROMOTION,
    PUSH_PROMOTION,
    KILLER_1,
    KILLER_2,
    QUIET,
    LOSING_CAPTURE,
    CASTLING,
    DOUBTFUL_CAPTURE
};

// Ordering bonus of each kind, added to a move's score by the scorers.
inline constexpr int moveKindBonus[11] = {0,     80000, 60000,  95000, 90000, 45000,
                                          40000, 1000,  -12000, 50050, 50000};

// A plain aggregate (no constructor) so lists can be filled in place.
struct Move {
    int from;
    int to;
    int promotion;  // the new piece of the mover's colour, NO_PIECE when none
    int score;      // ordering key, higher first
    int kind;       // MoveKind

    // Coordinate text (e2e4, e7e8q); empty for no move.
    std::string toString() const;
};

inline constexpr Move emptyMove = {NO_SQUARE, NO_SQUARE, NO_PIECE, 0, UNSCORED};

// The king moves that stand for castling: White king side, White queen side,
// Black king side, Black queen side.
inline constexpr Move castlingMoves[4] = {
    {E1, G1, NO_PIECE, 0, UNSCORED},
    {E1, C1, NO_PIECE, 0, UNSCORED},
    {E8, G8, NO_PIECE, 0, UNSCORED},
    {E8, C8, NO_PIECE, 0, UNSCORED},
};

// The search treats moves as equal when they join the same squares.
constexpr bool sameMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to; }

// A move with no from or to square counts as no move.
constexpr bool isNoMove(const Move& m) { return m.from == NO_SQUARE || m.to == NO_SQUARE; }

class MoveList {
  public:
    // Legal positions with 218 moves exist; add() drops anything past the
    // capacity, so no position can write beyond the array.
    static constexpr int capacity = 256;

    // Only moves[0..count) are ever read, so a new list leaves the array as
    // it finds it: every search node makes one, and 256 entries are 5 KB.
    Move moves[capacity];
    std::uint64_t count;   // moves[0..count) are valid
    std::uint64_t cursor;  // next move to hand out
    std::uint64_t mark;    // cursor saved by the scorers
    int stage;             // the picker's stage, 0 in a new list

    MoveList() : count(0), cursor(0), mark(0), stage(0) {}
    virtual ~MoveList() = default;

    // Appends a generated move with score 0; moves past the capacity are dropped.
    void add(int from, int to, int promotion, int kind) {
        if (count < static_cast<std::uint64_t>(capacity)) moves[count++] = {from, to, promotion, 0, kind};
    }

    // Brings the highest-scored remaining move (the first of equals) to the
    // cursor and hands it out. The caller checks cursor < count first.
    Move* pickNext() {
        if (cursor + 1 < count) {
            std::uint64_t best = cursor;
            int bestScore = moves[cursor].score;
            for (std::uint64_t i = cursor + 1; i < count; ++i) {
                if (moves[i].score > bestScore) {
                    best = i;
                    bestScore = moves[i].score;
                }
            }
            if (best != cursor) std::swap(moves[best], moves[cursor]);
        }
        return &moves[cursor++];
    }

    // Stable bubble sorts, highest score first.
    void sortByScore();
    // values[i] belongs to moves[i] and moves with it.
    void sortByScoreWith(std::int64_t* values);
    // By score, then by value, both highest first.
    void sortRootMoves(std::int64_t* values);
    // Sorts moves[start..count) only.
    void sortFrom(int start);
};
