// Runs the engine binary as a child process and talks to it over pipes, the
// way a chess interface does. Every read has a timeout, so a hung engine
// fails the test instead of stalling the run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class EngineProcess {
  public:
    using Ms = std::chrono::milliseconds;

#ifdef KESTOVAR_BINARY
    explicit EngineProcess(const std::vector<std::string>& args = {},
                           const std::string& binary = KESTOVAR_BINARY);
#else
    EngineProcess(const std::vector<std::string>& args, const std::string& binary);
#endif
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Writes the text and a newline; false once the engine's input is closed or gone.
    bool send(const std::string& line);
    // Writes raw bytes as they are (no newline added).
    bool sendRaw(const std::string& bytes);
    void closeInput();

    // The next output line without its newline; nothing on timeout or end of output.
    std::optional<std::string> readLine(Ms timeout = Ms(5000));
    // Reads until a line starts with prefix; every line read (the match last) goes to `seen`.
    std::optional<std::string> waitForLine(const std::string& prefix, Ms timeout = Ms(10000),
                                           std::vector<std::string>* seen = nullptr);
    // Every line until the engine's output ends or the timeout passes.
    std::vector<std::string> readAll(Ms timeout = Ms(10000));

    // Exit status of the engine (its code, or 128 + signal); nothing on timeout.
    std::optional<int> waitExit(Ms timeout = Ms(10000));
    // Whatever the engine wrote to standard error so far (read after it exits).
    std::string errorOutput();

  private:
    bool fillBuffer(Ms timeout);
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    int errFromChild_ = -1;
    std::string buffer_;
    bool outputEnded_ = false;
    std::optional<int> status_;
};
