/*
 * Runs the table builders through a local static, which the language initialises only once, even
 * when several threads call together.
 */
#include "board/StartupTables.h"

#include "board/Magic.h"
#include "board/Random.h"
#include "board/Zobrist.h"
#include "common/Types.h"

void initStartupTables() {
    static const bool built = [] {
        initMagicAttacks();
        seedRandom();
        initSquareDistance();
        initZobristAndPst();
        return true;
    }();
    (void)built;
}
