// "perft" over the protocol: published leaf counts and a driver that asks the
// engine for one count.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/EngineProcess.h"

namespace perfttest {

struct PerftCase {
    const char* fen;
    int depth;
    std::int64_t leaves;
};

// The count of "info Finished perft: ", or -1 when none came in time.
inline std::int64_t perftCount(EngineProcess& engine, const std::string& fen, int depth,
                               EngineProcess::Ms timeout = EngineProcess::Ms(120000)) {
    engine.send("position fen " + fen);
    engine.send("perft " + std::to_string(depth));
    const auto line = engine.waitForLine("info Finished perft: ", timeout);
    if (!line) return -1;
    return std::stoll(line->substr(std::string("info Finished perft: ").size()));
}

// Searches another position, so that killers and history are full of moves.
inline void searchFirst(EngineProcess& engine, const std::string& fen, int depth) {
    engine.send("position fen " + fen);
    engine.send("go depth " + std::to_string(depth));
    ASSERT_TRUE(engine.waitForLine("bestmove ", EngineProcess::Ms(300000))) << fen;
}

// Each count after "ucinewgame", and again right after a search of the next
// position of the table.
inline void checkCounts(const std::vector<PerftCase>& cases, int searchDepth) {
    EngineProcess engine;
    for (size_t i = 0; i < cases.size(); ++i) {
        const PerftCase& c = cases[i];
        SCOPED_TRACE(c.fen);
        engine.send("ucinewgame");
        EXPECT_EQ(perftCount(engine, c.fen, c.depth), c.leaves) << "after ucinewgame";
        searchFirst(engine, cases[(i + 1) % cases.size()].fen, searchDepth);
        EXPECT_EQ(perftCount(engine, c.fen, c.depth), c.leaves) << "after a search";
    }
    engine.send("quit");
    EXPECT_EQ(engine.waitExit(), 0);
}

}  // namespace perfttest
