/*
 * Proves that the Zobrist tables take their keys from the seeded generator in one fixed order. A
 * standard engine, loaded with the same state, predicts the stream, and the test walks tables and
 * prediction side by side.
 */
#include "board/Zobrist.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "board/Random.h"
#include "common/Types.h"

namespace {

// The keys the seeded generator yields, in the order they are drawn.
std::vector<std::uint64_t> expectedKeys(int n) {
    // Seeding again rewinds the stream to the point from which the tables were filled.
    seedRandom();
    std::stringstream text;
    for (std::uint32_t word : mtState) text << word << ' ';
    std::mt19937 engine;
    text >> engine;
    std::vector<std::uint64_t> keys;
    for (int i = 0; i < n; ++i) {
        // The high half is drawn in its own statement, since the operands of | have no fixed
        // evaluation order.
        std::uint64_t high = engine();
        keys.push_back((high << 32) | engine());
    }
    return keys;
}

}  // namespace

TEST(Zobrist, KeysAreDrawnInTheFixedOrder) {
    seedRandom();
    initZobristAndPst();
    // 13 * 65 piece-square keys, 2 side, 8 en-passant, 16 castling and 1 exclusion key make 872.
    std::vector<std::uint64_t> keys = expectedKeys(872);
    size_t next = 0;
    for (int piece = 0; piece < 13; ++piece)
        for (int square = 0; square < 65; ++square)
            ASSERT_EQ(zobristPieceSquare[piece][square], keys[next++]) << piece << " " << square;
    EXPECT_EQ(zobristSide[WHITE], keys[next++]);
    EXPECT_EQ(zobristSide[BLACK], keys[next++]);
    EXPECT_EQ(zobristSide[NO_COLOUR], 0u);
    for (int file = 0; file < 8; ++file) EXPECT_EQ(zobristEnPassant[file], keys[next++]);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(zobristCastling[i], keys[next++]);
    EXPECT_EQ(zobristExclusion, keys[next++]);
    EXPECT_EQ(next, keys.size());

    EXPECT_EQ(zobristPieceSquare[WHITE_PAWN][A1], (std::uint64_t{1067595299} << 32) | 955945823u);
    EXPECT_EQ(std::set<std::uint64_t>(keys.begin(), keys.end()).size(), keys.size());
}
