// Feeds arbitrary command lines to the front end exactly as the command loop
// does (read and classify a line, carry it out), with the real search thread
// behind it. Every search is asked to stop as soon as it is handed over, so it
// ends after its first iteration; lines that would only make a run slow or
// huge (the benchmark, deep perft, a large table) are left out.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/StartupTables.h"
#include "common/Types.h"
#include "search/Engine.h"
#include "search/Search.h"
#include "uci/StringUtil.h"
#include "uci/Uci.h"
#include "uci/UciOption.h"

namespace {

constexpr int maxPerftDepth = 2;
// A search always finishes its first iteration, which in a tactical position
// can take a second under the sanitizers: a few per input keep runs short.
constexpr int maxSearches = 2;
constexpr int maxHashMb = 16;

// True when some run of digits in the line converts (as the handlers convert
// numbers) to a value above the limit.
bool hasNumberAbove(const std::string& line, int limit) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') continue;
        if (StringUtil::stringToInt(line.substr(i)) > limit) return true;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    }
    return false;
}

bool tooCostly(const std::string& line) {
    if (StringUtil::contains(line, "bench")) return true;
    if (StringUtil::contains(line, "perft") && hasNumberAbove(line, maxPerftDepth)) return true;
    if (StringUtil::contains(line, "Hash") && hasNumberAbove(line, maxHashMb)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initStartupTables();
    Engine* engine = Engine::getInstance();
    initReductions();
    Uci* uci = Uci::getInstance();
    std::vector<UciOption*> options;
    options.push_back(new UciOption("Hash", OPTION_SPIN, "1", "128", 1, 4096, ""));
    options.push_back(new UciOption("Threads", OPTION_SPIN, "1", "1", 1, 8, ""));
    options.push_back(new UciOption("Ponder", OPTION_CHECK, "true", "true"));
    options.push_back(new UciOption("Clear Hash", OPTION_BUTTON, "", ""));
    uci->setOptions(options);
    // The smallest table keeps "ucinewgame" and "Clear Hash" cheap.
    engine->hashMb = 1;
    engine->createHashTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine* engine = Engine::getInstance();
    Uci* uci = Uci::getInstance();

    std::string kept;
    int searches = 0;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        if (tooCostly(line)) continue;
        if (line.rfind("go", 0) == 0 && ++searches > maxSearches) continue;
        kept += line + "\n";
    }

    std::istringstream input(kept);
    std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
    std::cin.clear();
    for (;;) {
        const int code = uci->readCommand();
        uci->execute();
        if (code == CMD_GO) engine->stop();
        if (code == CMD_QUIT) break;
    }
    engine->stopAndWait();
    std::cin.rdbuf(saved);
    std::cin.clear();

    // Every input starts from the same engine state.
    if (engine->hashMb != 1) {
        engine->hashMb = 1;
        engine->createHashTable();
    }
    engine->newGame();
    return 0;
}
