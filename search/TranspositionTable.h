// The table of search results: buckets of four entries indexed by the upper
// half of the position key.
#pragma once

#include <cstdint>
#include <string>

#include "board/Move.h"
#include "common/Types.h"

enum TTFlag : int {
    BOUND_LOWER = 1,
    BOUND_UPPER = 2,
    BOUND_EXACT = 4,
    NULL_MOVE_RESULT = 8,
    EVAL_VALID = 16,
};

struct TTEntry {
    std::uint32_t check;  // key >> 32; 0 marks an empty entry
    std::int16_t score;   // mate scores relative to the node that stored them
    std::int16_t eval;
    std::int16_t depth;  // -80 cleared, -100 evaluation only
    std::uint8_t flags;  // TTFlag bits
    std::uint8_t from;   // best move, 64/64/12 for none
    std::uint8_t to;
    std::uint8_t promotion;
    std::uint16_t generation;
};

// The entry's best move as the search hands it on: score 0, kind HASH_MOVE.
inline Move hashMoveOf(const TTEntry& entry) { return {entry.from, entry.to, entry.promotion, 0, HASH_MOVE}; }

struct alignas(64) TTBucket {
    TTEntry entries[4];
};

static_assert(sizeof(TTEntry) == 16, "four entries fill one cache line");
static_assert(sizeof(TTBucket) == 64, "four entries fill one cache line");

class TranspositionTable {
  public:
    // Scores beyond this are mate scores and are re-based between plies.
    static constexpr int mateBound = 14899;
    static constexpr std::int64_t minSizeMb = 1;
    // A 32-bit process cannot hold 2 GiB in one block (new[] refuses the
    // size outright, which would end the engine), so 1 GiB is its largest.
    static constexpr std::int64_t maxSizeMb = sizeof(void*) >= 8 ? 4096 : 1024;

    std::uint64_t sizeMb;
    std::string name;
    std::uint64_t bucketCount;  // a power of two
    std::uint64_t mask;         // bucketCount - 1
    TTBucket* buckets;
    std::uint64_t stores;  // entries written since the current search started
    std::uint16_t generation;

    // Sizes the table for sizeMb (brought into minSizeMb..maxSizeMb), allocates
    // and clears it. A failed allocation prints the fatal message and exits 1.
    explicit TranspositionTable(std::int64_t sizeMb);
    virtual ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // 16384 buckets per MiB, for the largest power of two in MiB not above
    // sizeMb (1 MiB for 0 and 1).
    static std::uint64_t bucketCountFor(std::uint64_t sizeMb);

    // The expected per-mille share of buckets that `stores` random stores touch.
    static int fillPerMille(std::uint64_t bucketCount, std::uint64_t stores);

    // Empties every entry and resets the generation; `stores` is kept.
    void clear();

    TTBucket& bucketOf(std::uint64_t key) {
        return buckets[static_cast<std::uint32_t>(key >> 32) & static_cast<std::uint32_t>(mask)];
    }

    // The entry of the key, its mate score made relative to the root by ply;
    // on a miss the entry holds the cleared values (its check untouched).
    // Inline, as every search node probes and stores.
    bool probe(std::uint64_t key, TTEntry& entry, int ply);
    // Writes the entry of the key (a mate score made relative to this node).
    // When the move is none, the entry keeps the move it held and the move
    // becomes that one; returns the move the entry holds.
    Move store(std::uint64_t key, int score, int eval, int depth, int ply, int flags, Move move);

    static constexpr TTEntry clearedEntry = {0, -15000, -15000, -80, 0, NO_SQUARE, NO_SQUARE, NO_PIECE, 0};
};

inline bool TranspositionTable::probe(std::uint64_t key, TTEntry& entry, int ply) {
    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    for (const TTEntry& e : bucketOf(key).entries) {
        if (e.check != check) continue;
        entry = e;
        if (entry.score > mateBound)
            entry.score = static_cast<std::int16_t>(entry.score - ply);
        else if (entry.score < -mateBound)
            entry.score = static_cast<std::int16_t>(entry.score + ply);
        return true;
    }
    // A miss leaves the caller's check as it was.
    const std::uint32_t callerCheck = entry.check;
    entry = clearedEntry;
    entry.check = callerCheck;
    return false;
}

inline Move TranspositionTable::store(std::uint64_t key, int score, int eval, int depth, int ply, int flags,
                                      Move move) {
    if (score > mateBound)
        score += ply;
    else if (score < -mateBound)
        score -= ply;

    const std::uint32_t check = static_cast<std::uint32_t>(key >> 32);
    TTBucket& bucket = bucketOf(key);
    TTEntry* target = nullptr;
    for (TTEntry& e : bucket.entries) {
        if (e.check == 0 || e.check == check) {
            target = &e;
            break;
        }
    }
    if (target) {
        if (isNoMove(move)) move = hashMoveOf(*target);
    } else {
        // Entries of earlier searches go first, then the shallowest; the
        // earlier of equals stays.
        target = &bucket.entries[0];
        for (int i = 1; i < 4; ++i) {
            TTEntry& e = bucket.entries[i];
            const bool entryOld = e.generation != generation;
            const bool targetOld = target->generation != generation;
            if ((entryOld && !targetOld) || (entryOld == targetOld && e.depth < target->depth)) target = &e;
        }
    }
    target->check = check;
    target->score = static_cast<std::int16_t>(score);
    target->eval = static_cast<std::int16_t>(eval);
    target->depth = static_cast<std::int16_t>(depth);
    target->flags = static_cast<std::uint8_t>(flags);
    target->from = static_cast<std::uint8_t>(move.from);
    target->to = static_cast<std::uint8_t>(move.to);
    target->promotion = static_cast<std::uint8_t>(move.promotion);
    target->generation = generation;
    ++stores;
    return move;
}
