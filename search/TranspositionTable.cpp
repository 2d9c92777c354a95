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

namespace {

constexpr TTEntry clearedEntry = {0, -15000, -15000, -80, 0, NO_SQUARE, NO_SQUARE, NO_PIECE, 0};

}  // namespace

std::uint64_t TranspositionTable::bucketCountFor(std::uint64_t sizeMb) {
    if (sizeMb <= 1) return 16384;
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
    stopAndWait();
    hashMb = std::clamp(hashMb, TranspositionTable::minSizeMb, TranspositionTable::maxSizeMb);
    // The old table goes first, so that two large tables never coexist.
    delete tt;
    tt = nullptr;
    tt = new TranspositionTable(hashMb);
}

bool Engine::ttStore(std::uint64_t key, int score, int eval, int depth, int ply, int flags, Move& move) {
    // The pickers' end marker must stay the empty move: a caller that passes
    // it gets its stored move in a local copy only.
    Move local = move;
    Move& m = &move == &globalSearch.noMove ? local : move;

    if (score > TranspositionTable::mateBound)
        score += ply;
    else if (score < -TranspositionTable::mateBound)
        score -= ply;

    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    TTBucket& bucket = tt->bucketOf(key);
    TTEntry* target = nullptr;
    for (TTEntry& e : bucket.entries) {
        if (e.check == 0 || e.check == check) {
            target = &e;
            break;
        }
    }
    if (target) {
        if (isNoMove(m)) m = {target->from, target->to, target->promotion, 0, HASH_MOVE};
    } else {
        // Entries of earlier searches go first, then the shallowest; the
        // earlier of equals stays.
        const std::uint16_t gen = tt->generation;
        target = &bucket.entries[0];
        for (int i = 1; i < 4; ++i) {
            TTEntry& e = bucket.entries[i];
            const bool entryOld = e.generation != gen;
            const bool targetOld = target->generation != gen;
            if ((entryOld && !targetOld) || (entryOld == targetOld && e.depth < target->depth)) target = &e;
        }
    }
    target->check = check;
    target->score = static_cast<std::int16_t>(score);
    target->eval = static_cast<std::int16_t>(eval);
    target->depth = static_cast<std::int16_t>(depth);
    target->flags = static_cast<std::uint8_t>(flags);
    target->from = static_cast<std::uint8_t>(m.from);
    target->to = static_cast<std::uint8_t>(m.to);
    target->promotion = static_cast<std::uint8_t>(m.promotion);
    target->generation = tt->generation;
    ++tt->stores;
    return true;
}

bool Engine::ttProbe(std::uint64_t key, TTEntry& entry, int ply) {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    for (const TTEntry& e : tt->bucketOf(key).entries) {
        if (e.check != check) continue;
        entry = e;
        if (entry.score > TranspositionTable::mateBound)
            entry.score = static_cast<std::int16_t>(entry.score - ply);
        else if (entry.score < -TranspositionTable::mateBound)
            entry.score = static_cast<std::int16_t>(entry.score + ply);
        return true;
    }
    // A miss leaves the caller's check as it was.
    entry.score = clearedEntry.score;
    entry.eval = clearedEntry.eval;
    entry.depth = clearedEntry.depth;
    entry.flags = clearedEntry.flags;
    entry.from = clearedEntry.from;
    entry.to = clearedEntry.to;
    entry.promotion = clearedEntry.promotion;
    entry.generation = clearedEntry.generation;
    return false;
}

int Engine::hashFull() const { return TranspositionTable::fillPerMille(tt->bucketCount, tt->stores); }

int TranspositionTable::fillPerMille(std::uint64_t bucketCount, std::uint64_t stores) {
    const double n = static_cast<double>(bucketCount);
    const double s = static_cast<double>(stores);
    return static_cast<int>((1.0 - std::exp(s * std::log(1.0 + (-1.0 / n)))) * 1000.0);
}
