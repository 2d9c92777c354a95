// The pawn table's hit rate over the engine's own benchmark: runs the same
// searches as "test bench", then prints how often an evaluation found its
// pawn entry.
#include <cstdint>
#include <cstdio>
#include <string>

#include "board/StartupTables.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/Search.h"

int main() {
    initStartupTables();
    Engine* engine = Engine::getInstance();
    initReductions();

    const std::uint64_t probes = globalSearch.eval.pawnProbes;
    const std::uint64_t hits = globalSearch.eval.pawnHits;
    engine->bench();
    const std::uint64_t p = globalSearch.eval.pawnProbes - probes;
    const std::uint64_t h = globalSearch.eval.pawnHits - hits;

    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f",
                  p ? 100.0 * static_cast<double>(h) / static_cast<double>(p) : 0.0);
    sendLine("Pawn table probes:   " + std::to_string(p));
    sendLine("Pawn table hits:     " + std::to_string(h));
    sendLine("Pawn table hit rate: " + std::string(rate) + "%");
    engine->shutdown();
    return 0;
}
