/*
 * Feeds the text helpers behind command parsing with literal inputs and compares exact results,
 * including empty text, absent tokens and numbers too large for 32 or 64 bits.
 */
#include "uci/StringUtil.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringUtil, CollapsesRunsOfSpacesWithoutTrimming) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  go   depth 5  ", " go depth 5 "},
        {"    ", " "},
        {"", ""},
        {"a\t\tb", "a\t\tb"},  // only spaces collapse
        {"x ", "x "},
    };
    // Copied by value because removeDoubleSpaces edits its argument in place. It drops a space
    // whose next character is also a space, so the last one of a run survives.
    for (auto c : cases) {
        StringUtil::removeDoubleSpaces(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(StringUtil, TextAfterAndBetweenTokens) {
    // Without its trailing blank the token is not found, which gives empty text; Uci::perft would
    // read that as depth 0.
    EXPECT_EQ(StringUtil::getTextAfter("perft", "perft "), "");
    EXPECT_EQ(StringUtil::getTextAfter("perft 5", "perft "), "5");
    EXPECT_EQ(StringUtil::getTextAfter("go wtime 1", "binc "), "");
    // The end token is searched from the start of the whole text: the first
    // blank lies before "wtime ", so the value runs to the end of the text.
    EXPECT_EQ(StringUtil::getTextBetween("go wtime 60000 btime 50000", "wtime ", " "), "60000 btime 50000");
    // With no end token, find returns npos, and the huge count npos - 15 lets substr run to the
    // end.
    EXPECT_EQ(StringUtil::getTextBetween("setoption name Clear Hash", "setoption name ", " value"),
              "Clear Hash");
    EXPECT_EQ(StringUtil::getTextBetween("setoption name Hash value 64", "setoption name ", " value"),
              "Hash");
    EXPECT_EQ(StringUtil::getTextBetween("no start here", "name ", " value"), "");
}

TEST(StringUtil, NumbersFollowStrtolAndKeepTheLow32Bits) {
    struct Case {
        const char* text;
        int asInt;
        long long asLong;
    } cases[] = {
        {"128", 128, 128},
        {"  -12abc", -12, -12},
        {"abc", 0, 0},
        {"", 0, 0},
        {"+7", 7, 7},
        {"4294967295", -1, 4294967295LL},
        {"2147483648", -2147483648, 2147483648LL},
        {"99999999999999999999999", -1, 9223372036854775807LL},
        {"-99999999999999999999999", 0, -9223372036854775807LL - 1},
    };
    // Text beyond 64 bits saturates before the cut to 32 bits: the largest value has its low bits
    // all set and gives -1, the smallest has them all clear and gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::stringToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(StringUtil::stringToLong(c.text), c.asLong) << c.text;
    }
}

TEST(StringUtil, SmallConversions) {
    EXPECT_EQ(StringUtil::intToString(128), "128");
    EXPECT_EQ(StringUtil::intToString(-5), "-5");
    EXPECT_EQ(StringUtil::charToInt('8'), 8);
    EXPECT_EQ(StringUtil::charToInt('a'), 49);
    EXPECT_TRUE(StringUtil::contains("go ponder", " ponder"));
    EXPECT_TRUE(StringUtil::contains("x", ""));
    EXPECT_FALSE(StringUtil::contains("go", "go depth"));
}
