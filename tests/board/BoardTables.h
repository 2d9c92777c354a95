// The start-up tables the board reads, built once per test program in the
// engine's start-up order.
#pragma once

#include "board/Magic.h"
#include "board/Random.h"
#include "board/Zobrist.h"
#include "common/Types.h"

inline void initBoardTables() {
    static const bool built = [] {
        initMagicAttacks();
        seedRandom();
        initSquareDistance();
        initZobristAndPst();
        return true;
    }();
    (void)built;
}
