// The front end on the main thread: reads command lines, classifies them by
// their first word and carries them out on the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uci/UciOption.h"

enum UciCommand : int {
    CMD_NONE = 0,
    CMD_QUIT,
    CMD_UCI,
    CMD_UCINEWGAME,
    CMD_ISREADY,
    CMD_POSITION,
    CMD_SETOPTION,
    CMD_GO,
    CMD_STOP,
    CMD_PERFT,
    CMD_PONDERHIT,
    CMD_TEST,
    CMD_INVALID
};

class Uci {
  public:
    static Uci* getInstance();

    // Reads one line from standard input and returns its UciCommand; the end
    // of input reads as CMD_QUIT.
    int readCommand();
    // Carries out the line last read (or set); always returns 1.
    int execute();

    void setOptions(std::vector<UciOption*> list);
    void deleteOptions();
    void setCommand(const std::string& text) { command = text; }
    std::string getCommand() const { return command; }
    int getCommandType() const { return commandType; }
    void setCommandType(int type) { commandType = type; }

    void send(const std::string& text);
    void sendInfo(const std::string& text);

    void stop();
    void newGame();
    void ponderHit();
    void perft();
    void test();
    void position();
    void go();
    void setOption();

    std::int64_t findOption(const std::string& name) const;
    UciOption getOption(const std::string& name) const;

  private:
    Uci() = default;
    void sendUciReply();

    int commandType = CMD_INVALID;
    std::string command;
    std::vector<UciOption*> options;
};
