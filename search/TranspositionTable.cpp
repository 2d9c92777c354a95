/*
 * Sizes, allocates and empties the hash table, and gives the engine its entry points for storing,
 * probing and reporting how full it is. The engine owns a single table through tt, which has to be
 * created before the forwarding calls are used, since they dereference it unchecked. Emptying the
 * table does not reset the store count from which the fill figure is estimated.
 */
#include "search/TranspositionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>

#include "common/Constants.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/Search.h"

std::uint64_t TranspositionTable::bucketCountFor(std::uint64_t sizeMb) {
    if (sizeMb <= 1) return 16384;
    // d ends as the first power of two above sizeMb, so half of it is the size used: 100 stops at
    // 128, giving 128 * 8192 = 1048576 buckets, or 64 MiB.
    std::uint64_t d = 2;
    while (sizeMb >= d) d *= 2;
    return d * 8192;
}

TranspositionTable::TranspositionTable(std::int64_t requestedMb)
    : sizeMb(static_cast<std::uint64_t>(std::clamp(requestedMb, minSizeMb, maxSizeMb))),
      name(defaultHashTableName),
      bucketCount(bucketCountFor(sizeMb)),
      mask(bucketCount - 1),
      buckets(nullptr),
      stores(0),
      generation(0) {
    try {
        buckets = new TTBucket[bucketCount];
    } catch (const std::exception& e) {
        sendError(std::string("Failed to allocate memory for transposition table: ") + e.what());
        std::exit(1);
    }
    clear();
}

TranspositionTable::~TranspositionTable() { delete[] buckets; }

void TranspositionTable::clear() {
    generation = 0;
    for (std::uint64_t i = 0; i < bucketCount; ++i)
        for (TTEntry& e : buckets[i].entries) e = clearedEntry;
}

void Engine::createHashTable() {
    hashMb = std::clamp(hashMb, TranspositionTable::minSizeMb, TranspositionTable::maxSizeMb);
    // The old table goes first, so that two large tables never coexist.
    delete tt;
    // Leaves no pointer to the freed table while the new one is built, which may end the process.
    tt = nullptr;
    tt = new TranspositionTable(hashMb);
}

// The move works both ways: a caller that has none receives the one the table already held for
// this position.
bool Engine::ttStore(std::uint64_t key, int score, int eval, int depth, int ply, int flags, Move& move) {
    const Move held = tt->store(key, score, eval, depth, ply, flags, move);
    // The pickers' end marker must stay the empty move.
    if (&move != &globalSearch.noMove) move = held;
    return true;
}

bool Engine::ttProbe(std::uint64_t key, TTEntry& entry, int ply) { return tt->probe(key, entry, ply); }

int Engine::hashFull() const { return TranspositionTable::fillPerMille(tt->bucketCount, tt->stores); }

int TranspositionTable::fillPerMille(std::uint64_t bucketCount, std::uint64_t stores) {
    const double n = static_cast<double>(bucketCount);
    const double s = static_cast<double>(stores);
    // This is 1 - (1 - 1/n)^s in thousandths, computed through logarithms. As many stores as
    // buckets give about 632, not 1000, because some hit the same bucket.
    return static_cast<int>((1.0 - std::exp(s * std::log(1.0 + (-1.0 / n)))) * 1000.0);
}
