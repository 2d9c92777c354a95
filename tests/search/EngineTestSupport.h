// Shared by the in-process engine tests: the start-up tables, the engine
// singleton, and a capture of what the engine writes to standard output.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "board/StartupTables.h"
#include "search/Engine.h"

// The engine after the start-up tables are built, as main builds them.
inline Engine* testEngine() {
    initStartupTables();
    return Engine::getInstance();
}

// The idle engine with a fresh 1 MB table, for tests that store and probe.
inline Engine* engineWithEmptyTable() {
    Engine* engine = testEngine();
    engine->stopAndWait();
    engine->hashMb = 1;
    engine->createHashTable();
    return engine;
}

// Sends standard output to a temporary file while it lives; lines() returns
// what was written meanwhile.
class CapturedOutput {
  public:
    CapturedOutput() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(STDOUT_FILENO);
        dup2(fileno(file_), STDOUT_FILENO);
    }
    ~CapturedOutput() {
        restore();
        if (file_) std::fclose(file_);
    }

    std::vector<std::string> lines() {
        restore();
        std::string text;
        std::rewind(file_);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};
