// Program entry: unbuffered streams, start-up tables in dependency order, the
// engine and its search thread, the front end, then one of three modes: the
// command-line benchmark, the usage text, or the command loop.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "board/StartupTables.h"
#include "common/Constants.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/Search.h"
#include "uci/StringUtil.h"
#include "uci/Uci.h"
#include "uci/UciOption.h"

namespace {

// Online processors, capped at 8; a failed query counts as one processor.
std::int64_t cpuCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    if (count < 1) return 1;
    return count > 8 ? 8 : count;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::setbuf(stdin, nullptr);
    std::setbuf(stdout, nullptr);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);

    initStartupTables();
    Engine* engine = Engine::getInstance();
    initReductions();
    Uci* uci = Uci::getInstance();

    const std::string threadsDefault = StringUtil::intToString(static_cast<int>(cpuCount()));
    std::vector<UciOption*> options;
    options.push_back(new UciOption("Hash", OPTION_SPIN, "128", "128", 1, 4096, ""));
    options.push_back(new UciOption("Threads", OPTION_SPIN, threadsDefault, threadsDefault, 1, 8, ""));
    options.push_back(new UciOption("Ponder", OPTION_CHECK, "true", "true"));
    options.push_back(new UciOption("Clear Hash", OPTION_BUTTON, "", ""));
    uci->setOptions(options);

    sendLine(engineBanner);

    if (argc > 1) {
        std::string argument = argv[1];
        if (StringUtil::contains(argument, "bench")) {
            uci->setCommand("test " + argument);
            uci->test();
        } else {
            sendText(
                " Usage: \n>kestovar<enter> --> Enter in UCI mode \n>kestovar bench<enter> --> Runs a "
                "benchmark\n");
        }
    } else {
        int code;
        do {
            code = uci->readCommand();
            uci->execute();
        } while (code != CMD_QUIT);
    }

    uci->deleteOptions();
    engine->shutdown();
    return 0;
}
