/*
 * Produces 32-bit and 64-bit pseudo-random numbers from a global block of 624 words. Seeding fills
 * the block, and each output takes the next word and scrambles it, with the whole block renewed
 * once it is used up. All callers draw from one sequence, so the order of calls decides who gets
 * which value.
 */
#include "board/Random.h"

namespace {

constexpr int stateSize = 624;
constexpr int middle = 397;
constexpr std::uint32_t matrixA = 0x9908B0DFu;
constexpr std::uint32_t upperMask = 0x80000000u;
constexpr std::uint32_t lowerMask = 0x7FFFFFFFu;

void regenerate() {
    for (int k = 0; k < stateSize; ++k) {
        // Joins the top bit of one word to the low 31 bits of the next. The update is in place, so
        // from k = 227 on, where 227 + 397 wraps to 0, it reads words already renewed.
        std::uint32_t y = (mtState[k] & upperMask) | (mtState[(k + 1) % stateSize] & lowerMask);
        mtState[k] = mtState[(k + middle) % stateSize] ^ (y >> 1) ^ ((y & 1u) ? matrixA : 0u);
    }
    mtIndex = 0;
}

}  // namespace

std::uint32_t mtState[624];
int mtIndex = 625;

void initGenrand(std::uint32_t seed) {
    mtState[0] = seed;
    for (int i = 1; i < stateSize; ++i)
        mtState[i] = 1812433253u * (mtState[i - 1] ^ (mtState[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    mtIndex = stateSize;
}

void initByArray(const std::uint32_t* key, int length) {
    initGenrand(19650218u);
    int i = 1, j = 0;
    // Runs long enough to use every key word: four words give 624 steps with j cycling through 0
    // to 3. The length must be at least 1, since key[0] is read at once.
    for (int k = stateSize > length ? stateSize : length; k > 0; --k) {
        mtState[i] = (mtState[i] ^ ((mtState[i - 1] ^ (mtState[i - 1] >> 30)) * 1664525u)) + key[j] +
                     static_cast<std::uint32_t>(j);
        if (++i >= stateSize) {
            mtState[0] = mtState[stateSize - 1];
            i = 1;
        }
        if (++j >= length) j = 0;
    }
    for (int k = stateSize - 1; k > 0; --k) {
        mtState[i] = (mtState[i] ^ ((mtState[i - 1] ^ (mtState[i - 1] >> 30)) * 1566083941u)) -
                     static_cast<std::uint32_t>(i);
        if (++i >= stateSize) {
            mtState[0] = mtState[stateSize - 1];
            i = 1;
        }
    }
    // Keeps the state from being all zero, which would yield only zeros. mtIndex is still 624 from
    // initGenrand.
    mtState[0] = 0x80000000u;
}

void seedRandom() {
    static const std::uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    initByArray(key, 4);
}

std::uint32_t genrandInt32() {
    if (mtIndex >= stateSize) {
        if (mtIndex == stateSize + 1) initGenrand(5489u);
        regenerate();
    }
    std::uint32_t y = mtState[mtIndex++];
    // Scrambles a copy, so the stored state is not affected.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

std::uint64_t rand64() {
    // Two statements: the order of two calls inside one expression is unspecified.
    std::uint64_t high = genrandInt32();
    std::uint64_t low = genrandInt32();
    return (high << 32) | low;
}
