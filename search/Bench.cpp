// The benchmark: twelve fixed positions searched to depth 14 with the search's
// output off, then the total time, nodes and speed.
#include <cstdint>
#include <string>

#include "common/Constants.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/Search.h"
#include "uci/StringUtil.h"

void Engine::bench() {
    sendLine("Executing benchmark...");
    // This also silences the bestmove line, because sendBestMove returns at once while printInfo
    // is false.
    globalSearch.printInfo = false;

    std::int64_t totalMs = 0;
    std::int64_t totalNodes = 0;
    int n = 0;
    for (std::string_view fen : benchmarkFens) {
        ++n;
        sendLine("Position[" + StringUtil::intToString(n) + "]: " + std::string(fen));
        // Emptying the hash table, killers and history keeps one position's node count independent
        // of the one before. It also resets board, mode and depth, so those are set afterwards.
        newGame();
        setFen(std::string(fen));
        mode = MODE_DEPTH;
        depth = 14;
        startSearch();
        // The search runs on another thread, so its time and nodes are final only after this wait.
        waitForSearch();
        totalMs += globalSearch.elapsedMs;
        totalNodes += globalSearch.nodes;
    }

    globalSearch.printInfo = true;
    sendLine("");
    sendLine("Finished benchmark:  ");
    // Whole seconds, rounded down: 12999 ms prints 12.
    const std::int64_t seconds = totalMs / 1000;
    sendLine("Total time(seconds): " + std::to_string(seconds));
    sendLine("Total nodes:         " + std::to_string(totalNodes));
    sendLine("Nodes/Seconds:       " + std::to_string(Search::nodesPerSecond(totalNodes, totalMs)));
}
