// Records every search call passes around: how a node was reached, and a
// principal variation from the root.
#pragma once

#include "board/Move.h"

// The move that led to a node, built by the caller for each child it searches.
struct MoveInfo {
    bool realMove;  // reached by a real move from a root, principal-variation or zero-window node
    Move move;      // that move (all five fields), the empty move when there is none
    bool excluded;  // singular test: skip `move` and use the exclusion key
};

struct Pv {
    static constexpr int maxMoves = 101;

    int length;  // moves the report prints
    Move moves[maxMoves];

    Pv() { clear(); }
    void clear() {
        length = 0;
        for (Move& m : moves) m = emptyMove;
    }
    // A variation without a first move.
    bool isEmpty() const { return isNoMove(moves[0]); }
};
