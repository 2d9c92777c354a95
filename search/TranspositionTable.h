// The table of search results: buckets of four entries indexed by the upper
// half of the position key.
#pragma once

#include <cstdint>
#include <string>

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
};
