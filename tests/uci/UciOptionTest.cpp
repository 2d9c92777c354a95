/*
 * Checks the text an option prints for the "uci" reply, which depends on its type and shows the
 * default rather than the current value.
 */
#include "uci/UciOption.h"

#include <gtest/gtest.h>

TEST(UciOption, ListingShowsTheDefaultInEveryForm) {
    UciOption hash("Hash", OPTION_SPIN, "128", "128", 1, 4096, "");
    hash.setValue("64");
    EXPECT_EQ(hash.toString(), "option name Hash type spin default 128 min 1 max 4096");
    EXPECT_EQ(hash.getValue(), "64");
    EXPECT_EQ(UciOption("Ponder", OPTION_CHECK, "true", "true").toString(),
              "option name Ponder type check default true");
    EXPECT_EQ(UciOption("Clear Hash", OPTION_BUTTON, "", "").toString(),
              "option name Clear Hash type button ");
    EXPECT_EQ(UciOption("S", OPTION_SPIN, "0", "0", -5, 5, "").toString(),
              "option name S type spin default 0 min -5 max 5");
    // The 0, 0 bounds are not printed for a combo, and two blanks stand before the choices.
    EXPECT_EQ(UciOption("C", OPTION_COMBO, "a", "a", 0, 0, "var a var b").toString(),
              "option name C type combo default a  var a var b");
    // Value and default differ here, which shows that the fourth argument is the one listed.
    EXPECT_EQ(UciOption("N", OPTION_STRING, "x", "y").toString(), "option name N type string default y");
}
