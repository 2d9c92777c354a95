// One slot of the pawn hash table: the pawn-only part of the pawn score and
// the passed pawns, keyed by the full pawn key. A zeroed slot is the valid
// entry of a position without pawns.
#pragma once

#include <cstdint>

#include "common/Types.h"

struct alignas(64) PawnEntry {
    std::uint64_t key;
    PackedScore score[3];  // by Colour, without the passed-pawn terms
    Bitboard passed[3];    // by Colour
};

static_assert(sizeof(PawnEntry) == 64, "a pawn entry fills exactly one cache line");
