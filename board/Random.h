// The MT19937 generator, used only at start-up to draw the hash keys, so that
// they are the same in every run.
#pragma once

#include <cstdint>

// Generator state; mtIndex 625 means never seeded (the first output then
// seeds with 5489), 624 means the next output regenerates the state.
extern std::uint32_t mtState[624];
extern int mtIndex;

// Seeds with the fixed key {0x123, 0x234, 0x345, 0x456}.
void seedRandom();
void initGenrand(std::uint32_t seed);
void initByArray(const std::uint32_t* key, int length);

std::uint32_t genrandInt32();
// Two outputs, the first in the high half.
std::uint64_t rand64();
