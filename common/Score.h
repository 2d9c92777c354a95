// A PackedScore holds a middlegame value in its high half and an endgame value
// in its low half, so a sum of packed terms stays packed while each half of
// the sum stays within 16 bits.
#pragma once

#include "common/Types.h"

// Multiplication, not a left shift: shifting a negative value is undefined
// before C++20.
constexpr PackedScore makeScore(int mg, int eg) { return mg * 65536 + eg; }

// The low 16 bits read as a signed number.
constexpr int egValue(PackedScore s) {
    int low = s & 0xFFFF;
    return low >= 0x8000 ? low - 0x10000 : low;
}

// Bit 15 undoes the borrow a negative endgame half takes from the high half.
constexpr int mgValue(PackedScore s) { return (s >> 16) + ((s >> 15) & 1); }

// Blend by game phase (0 = all pieces on, 32 = bare); each quotient truncates
// on its own, so the two halves never round together.
constexpr int interpolateSplit(int eg, int mg, int phase) {
    return ((32 - phase) * mg) / 32 + (phase * eg) / 32;
}
