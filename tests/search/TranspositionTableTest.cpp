/*
 * Checks the transposition table through the engine's own store and probe calls, covering size,
 * replacement, moves, mate scores and resets. The fixture tests work on the engine that SetUp
 * fetches. They pick a bucket through the upper half of the key, and an entry's age by setting the
 * table's generation before the store. The sizing and fill tests need no engine, as they call
 * static functions with plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "EngineTestSupport.h"
#include "search/Engine.h"
#include "search/Search.h"
#include "search/TranspositionTable.h"

namespace {

// A 1 MiB table has 16384 buckets: keys whose upper halves differ by a
// multiple of 16384 share a bucket.
constexpr std::uint64_t keyOf(std::uint32_t check, std::uint32_t low = 0x1234) {
    return (std::uint64_t(check) << 32) | low;
}
// For n = 0 to 4 the upper halves are 7, 16391, 32775, 49159 and 65543. Each leaves 7 under the
// mask 16383, so five keys compete for four entries.
constexpr std::uint64_t sameBucket(int n) { return keyOf(7 + 16384u * std::uint32_t(n)); }

Move moveOf(int from, int to) { return {from, to, NO_PIECE, 0, UNSCORED}; }

class TranspositionTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = engineWithEmptyTable();
    }
    // The move is taken by value because ttStore can write to the move it is given. The generation
    // is set first, since it decides the entry's age.
    void store(std::uint64_t key, int depth, std::uint16_t generation, Move move = moveOf(E2, E4)) {
        engine->tt->generation = generation;
        engine->ttStore(key, 0, 0, depth, 0, BOUND_EXACT, move);
    }
    bool hit(std::uint64_t key) {
        TTEntry entry;
        return engine->ttProbe(key, entry, 0);
    }
    Engine* engine = nullptr;
};

}  // namespace

// A bucket takes 64 bytes (1 MiB / 16384). A request for 100 rounds down to 64 MiB, or 64 * 16384
// = 1048576 buckets, and 0 counts as 1.
TEST(TranspositionTableSizing, LargestPowerOfTwoInMibNotAboveTheRequest) {
    struct Case {
        std::uint64_t mb, buckets;
    } cases[] = {{0, 16384},     {1, 16384},     {2, 32768},      {3, 32768},
                 {100, 1048576}, {128, 2097152}, {4096, 67108864}};
    for (const Case& c : cases)
        EXPECT_EQ(TranspositionTable::bucketCountFor(c.mb), c.buckets) << c.mb << " MB";
}

// Requests below 1 are written back to hashMb as 1. The mask is the bucket count less one, which
// selects a bucket correctly only while the count is a power of two.
TEST_F(TranspositionTableTest, SizeIsBroughtIntoItsDeclaredRange) {
    for (std::int64_t requested : {std::int64_t(-1), std::int64_t(0)}) {
        engine->hashMb = requested;
        engine->createHashTable();
        EXPECT_EQ(engine->hashMb, 1);
        EXPECT_EQ(engine->tt->bucketCount, 16384u);
        EXPECT_EQ(engine->tt->mask, 16383u);
    }
    engine->hashMb = 3;
    engine->createHashTable();
    EXPECT_EQ(engine->tt->bucketCount, 32768u);
    EXPECT_EQ(engine->tt->name, "DefaultHashTable");
}

TEST_F(TranspositionTableTest, FullBucketGivesUpOlderSearchesFirstThenTheShallowest) {
    struct Entry {
        int depth;
        bool old;
    };
    struct Case {
        const char* what;
        Entry entries[4];
        int replaced;
    } cases[] = {
        {"old before current, however deep", {{1, false}, {2, false}, {3, false}, {50, true}}, 3},
        {"shallowest of the old ones", {{10, false}, {20, true}, {1, false}, {5, true}}, 3},
        {"shallowest, first of equals", {{7, false}, {3, false}, {3, false}, {9, false}}, 1},
        {"all equal: the first", {{4, true}, {4, true}, {4, true}, {4, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->tt->clear();
        for (int i = 0; i < 4; ++i) store(sameBucket(i), c.entries[i].depth, c.entries[i].old ? 1 : 2);
        // The newcomer has depth 0 and still gets in, however deep the held entries are. In the
        // second case the old entries have depths 20 and 5, so index 3 goes, although the current
        // entry at index 2 has only depth 1.
        store(sameBucket(4), 0, 2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(hit(sameBucket(i)), i != c.replaced) << "entry " << i;
        EXPECT_TRUE(hit(sameBucket(4)));
    }
}

TEST_F(TranspositionTableTest, StoringNoMoveKeepsTheStoredMoveAndHandsItBack) {
    const std::uint64_t key = keyOf(99);
    Move best = moveOf(G1, F3);
    engine->ttStore(key, 10, 5, 4, 0, BOUND_LOWER, best);

    Move none = emptyMove;
    // Same key, no move: score, depth and bound are replaced, while the held G1-F3 stays and is
    // copied into the caller's move.
    engine->ttStore(key, 20, 5, 6, 0, BOUND_UPPER, none);
    EXPECT_EQ(none.from, G1);
    EXPECT_EQ(none.to, F3);
    EXPECT_EQ(none.promotion, NO_PIECE);
    EXPECT_EQ(none.score, 0);
    EXPECT_EQ(none.kind, HASH_MOVE);

    TTEntry entry;
    ASSERT_TRUE(engine->ttProbe(key, entry, 0));
    EXPECT_EQ(entry.from, G1);
    EXPECT_EQ(entry.to, F3);
    EXPECT_EQ(entry.score, 20);
    EXPECT_EQ(entry.depth, 6);
    EXPECT_EQ(entry.flags, BOUND_UPPER);

    // Into an empty entry no move is learnt; a real move replaces the old one.
    Move fresh = emptyMove;
    engine->ttStore(keyOf(100), 0, 0, 1, 0, 0, fresh);
    EXPECT_TRUE(isNoMove(fresh));
    EXPECT_EQ(fresh.kind, HASH_MOVE);
    Move other = moveOf(B1, C3);
    engine->ttStore(key, 0, 0, 1, 0, 0, other);
    ASSERT_TRUE(engine->ttProbe(key, entry, 0));
    EXPECT_EQ(entry.from, B1);
}

TEST_F(TranspositionTableTest, SharedEmptyMoveIsNeverWritten) {
    const std::uint64_t key = keyOf(5);
    Move best = moveOf(D2, D4);
    engine->ttStore(key, 0, 0, 3, 0, BOUND_EXACT, best);
    // ttStore hands a held move back through its argument, which here is the shared object itself.
    // Writing D2-D4 into it would make noMove a real move for its next user.
    engine->ttStore(key, 0, 0, 3, 0, BOUND_EXACT, globalSearch.noMove);
    EXPECT_EQ(globalSearch.noMove.from, NO_SQUARE);
    EXPECT_EQ(globalSearch.noMove.to, NO_SQUARE);
    EXPECT_EQ(globalSearch.noMove.kind, UNSCORED);
    TTEntry entry;
    ASSERT_TRUE(engine->ttProbe(key, entry, 0));
    EXPECT_EQ(entry.from, D2);  // the entry keeps its move all the same
}

// A mate score has the store ply added going in and the probe ply taken off coming out: 14990 at
// ply 6 is held as 14996 and read at ply 2 as 14994. Negative scores mirror this. 14899 passes
// unchanged, while 14900 is already shifted.
TEST_F(TranspositionTableTest, MateScoresAreHeldRelativeToTheNode) {
    struct Case {
        int score, storePly, held, probePly, probed;
    } cases[] = {
        {14990, 6, 14996, 6, 14990},    {14990, 6, 14996, 2, 14994},
        {-14990, 6, -14996, 6, -14990}, {-14990, 6, -14996, 2, -14994},
        {14899, 6, 14899, 2, 14899},    {-14899, 6, -14899, 2, -14899},
        {14900, 6, 14906, 0, 14906},    {0, 30, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        engine->tt->clear();
        const std::uint64_t key = keyOf(42);
        Move move = moveOf(E2, E4);
        engine->ttStore(key, c.score, 0, 1, c.storePly, BOUND_EXACT, move);
        EXPECT_EQ(engine->tt->bucketOf(key).entries[0].score, c.held);
        TTEntry entry;
        ASSERT_TRUE(engine->ttProbe(key, entry, c.probePly));
        EXPECT_EQ(entry.score, c.probed);
    }
}

TEST_F(TranspositionTableTest, ClearEmptiesEverythingButTheStoreCount) {
    Move move = moveOf(E2, E4);
    // The upper halves are multiples of 977 that fall in 100 different buckets, so no entry pushes
    // out another.
    for (std::uint32_t i = 1; i <= 100; ++i) engine->ttStore(keyOf(i * 977), 0, 0, 1, 0, BOUND_EXACT, move);
    EXPECT_EQ(engine->tt->stores, 100u);
    engine->tt->generation = 9;
    engine->tt->clear();
    EXPECT_EQ(engine->tt->stores, 100u);
    EXPECT_EQ(engine->tt->generation, 0);

    TTEntry entry;
    entry.check = 0xABCD;
    EXPECT_FALSE(engine->ttProbe(keyOf(977), entry, 0));
    EXPECT_EQ(entry.check, 0xABCDu);  // a miss leaves it alone
    EXPECT_EQ(entry.score, -15000);
    EXPECT_EQ(entry.eval, -15000);
    EXPECT_EQ(entry.depth, -80);
    EXPECT_EQ(entry.flags, 0);
    EXPECT_EQ(entry.from, NO_SQUARE);
    EXPECT_EQ(entry.to, NO_SQUARE);
    EXPECT_EQ(entry.promotion, NO_PIECE);

    // A key whose upper half is 0 matches the first empty entry: no bound, no move.
    ASSERT_TRUE(engine->ttProbe(keyOf(0, 0xFFFF), entry, 0));
    EXPECT_EQ(entry.flags, 0);
    EXPECT_EQ(entry.from, NO_SQUARE);
}

// The values follow 1 - e^(-stores/buckets), cut to whole thousandths: one store per bucket on
// average gives 632, and 100000 stores in 16384 buckets give 0.9977, hence 997.
TEST(TranspositionTableFill, ExpectedShareOfBucketsTouched) {
    struct Case {
        std::uint64_t buckets, stores;
        int perMille;
    } cases[] = {
        {16384, 0, 0},           {16384, 16384, 632},  {2097152, 2097152, 632},
        {2097152, 1000000, 379}, {16384, 100000, 997}, {67108864, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranspositionTable::fillPerMille(c.buckets, c.stores), c.perMille)
            << c.buckets << " " << c.stores;
}

TEST_F(TranspositionTableTest, HashFullReadsTheTablesOwnCounts) {
    // Only the counter is set and no entry is written, so the answer must come from the counts,
    // not from a scan.
    engine->tt->stores = 16384;
    EXPECT_EQ(engine->hashFull(), 632);
}

TEST_F(TranspositionTableTest, EverySearchAdvancesTheGenerationAndRestartsTheCount) {
    engine->tt->generation = 65535;
    // A depth-1 search comes nowhere near 2^40 stores, so a smaller count afterwards shows that it
    // was restarted.
    engine->tt->stores = std::uint64_t(1) << 40;
    engine->mode = MODE_DEPTH;
    engine->depth = 1;
    engine->startSearch();
    engine->waitForSearch();
    EXPECT_EQ(engine->tt->generation, 0);  // wraps
    EXPECT_LT(engine->tt->stores, std::uint64_t(1) << 40);
}
