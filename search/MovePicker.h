// Stages of the staged move pickers (Search::nextMove, Search::nextQuiescenceMove),
// kept in MoveList::stage. A new list starts at STAGE_HASH_MOVE.
#pragma once

enum PickStage : int {
    STAGE_HASH_MOVE = 0,
    STAGE_GENERATE_EVASIONS = 1,
    STAGE_EVASIONS = 2,
    // 3 is unused: a list found at 3 or above STAGE_DONE gives no move.
    STAGE_GENERATE_CAPTURES = 4,
    STAGE_CAPTURES = 5,
    STAGE_KILLER_1 = 6,
    STAGE_KILLER_2 = 7,
    STAGE_GENERATE_QUIETS = 8,
    STAGE_QUIETS = 9,
    STAGE_DONE = 10
};
