#include "uci/Uci.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "common/Constants.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "uci/StringUtil.h"

namespace {

// The protocol allows any run of spaces and tabs between words: tabs become
// spaces, runs of them one space, and none is left at either end.
void normaliseBlanks(std::string& line) {
    std::replace(line.begin(), line.end(), '\t', ' ');
    StringUtil::removeDoubleSpaces(line);
    if (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty() && line.front() == ' ') line.erase(0, 1);
}

}  // namespace

Uci* Uci::getInstance() {
    static Uci* instance = new Uci();
    return instance;
}

int Uci::readCommand() {
    commandType = CMD_INVALID;
    std::string line;
    if (!std::getline(std::cin, line)) {
        // End of input acts as "quit"; the line stays empty so nothing else runs.
        commandType = CMD_QUIT;
        line.clear();
    }
    // Clients that end their lines with CR LF must be able to stop and quit.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    normaliseBlanks(line);
    command = line;
    if (commandType == CMD_QUIT) return commandType;
    // A blank line is no command, and gets no answer.
    if (command.empty()) return commandType = CMD_NONE;
    std::string firstWord = command.substr(0, command.find(' '));
    for (int i = 0; i < static_cast<int>(commandWords.size()); ++i)
        if (firstWord == commandWords[i]) commandType = i;
    return commandType;
}

int Uci::execute() {
    if (commandType > CMD_TEST) {
        sendLine("Unknown command(" + command + "). ");
        return 1;
    }
    switch (commandType) {
        case CMD_NONE:
            break;
        case CMD_QUIT:
        case CMD_STOP:
            stop();
            break;
        case CMD_UCI:
            sendUciReply();
            break;
        case CMD_UCINEWGAME:
            newGame();
            break;
        case CMD_ISREADY:
            sendLine("readyok");
            break;
        case CMD_POSITION:
            position();
            break;
        case CMD_SETOPTION:
            setOption();
            break;
        case CMD_GO:
            go();
            break;
        case CMD_PERFT:
            perft();
            break;
        case CMD_PONDERHIT:
            ponderHit();
            break;
        case CMD_TEST:
            test();
            break;
    }
    return 1;
}

void Uci::sendUciReply() {
    std::string text = "id name " + std::string(engineName) + " " + std::string(engineVersion) + "\n";
    text += "id author " + std::string(engineAuthor) + "\n";
    for (const UciOption* option : options) text += option->toString() + "\n";
    text += "uciok\n";
    sendText(text);
}

void Uci::setOptions(std::vector<UciOption*> list) { options = std::move(list); }

void Uci::deleteOptions() {
    for (UciOption* option : options) delete option;
    options.clear();
}

void Uci::send(const std::string& text) { sendLine(text); }

void Uci::sendInfo(const std::string& text) { sendLine("info " + text); }

void Uci::stop() { Engine::getInstance()->stop(); }

void Uci::newGame() { Engine::getInstance()->newGame(); }

void Uci::ponderHit() { Engine::getInstance()->ponderHit(); }

void Uci::perft() {
    Engine* engine = Engine::getInstance();
    engine->stopAndWait();
    engine->mode = MODE_DEPTH;
    engine->depth = StringUtil::stringToInt(StringUtil::getTextAfter(command, "perft "));
    engine->perft();
}

void Uci::test() {
    Engine* engine = Engine::getInstance();
    if (StringUtil::contains(command, "test bench")) {
        engine->stopAndWait();
        engine->bench();
    } else if (StringUtil::contains(command, "test eval")) {
        engine->testEval();
    }
}

void Uci::position() {
    // The search works on its own copy of the board, so a new position may
    // arrive while it runs.
    Engine* engine = Engine::getInstance();
    if (StringUtil::contains(command, "position startpos")) {
        engine->setMoves(StringUtil::getTextAfter(command, "position startpos moves "));
    } else if (StringUtil::contains(command, "position fen ")) {
        std::string rest = StringUtil::getTextAfter(command, "position fen ");
        size_t movesAt = rest.find(" moves");
        // Only the word "moves" counts, not a longer word that starts with it.
        while (movesAt != std::string::npos && movesAt + 6 < rest.size() && rest[movesAt + 6] != ' ')
            movesAt = rest.find(" moves", movesAt + 1);
        std::string fen = rest.substr(0, movesAt);
        // Moves after a refused FEN belong to a position the engine does not
        // have: playing them on the old one would invent a third position.
        if (engine->setFen(fen) && movesAt != std::string::npos)
            engine->playMoves(StringUtil::getTextAfter(rest.substr(movesAt), "moves "));
    }
}

void Uci::go() {
    Engine* engine = Engine::getInstance();
    // A new search replaces a running one: that one ends with its own "bestmove" first.
    engine->stopAndWait();
    // The engine brings the numbers into range when it hands the search over.
    const std::string& c = command;
    if (StringUtil::contains(c, "wtime")) {
        engine->mode = MODE_CLOCK;
        engine->wtime = StringUtil::stringToLong(StringUtil::getTextBetween(c, "wtime ", " "));
        engine->winc = StringUtil::stringToLong(StringUtil::getTextBetween(c, "winc ", " "));
        engine->btime = StringUtil::stringToLong(StringUtil::getTextBetween(c, "btime ", " "));
        engine->binc = StringUtil::stringToLong(StringUtil::getTextAfter(c, "binc "));
        engine->movestogo = StringUtil::stringToInt(StringUtil::getTextAfter(c, "movestogo "));
    } else if (StringUtil::contains(c, "go depth")) {
        engine->mode = MODE_DEPTH;
        engine->depth = StringUtil::stringToInt(StringUtil::getTextAfter(c, "go depth "));
    } else if (StringUtil::contains(c, "go movestogo")) {
        engine->mode = MODE_MOVESTOGO;
        engine->movestogo = StringUtil::stringToInt(StringUtil::getTextAfter(c, "go movestogo "));
    } else if (StringUtil::contains(c, "go movetime")) {
        engine->mode = MODE_MOVETIME;
        engine->movetime = StringUtil::stringToLong(StringUtil::getTextAfter(c, "go movetime "));
    } else if (StringUtil::contains(c, "go infinite")) {
        engine->mode = MODE_INFINITE;
    } else if (StringUtil::contains(c, "go searchmoves")) {
        engine->mode = MODE_SEARCHMOVES;
    } else if (StringUtil::contains(c, "go ponder")) {
        engine->mode = MODE_INFINITE;
    } else {
        engine->mode = MODE_DEPTH;
        engine->depth = 1;
    }
    engine->ponder = StringUtil::contains(c, " ponder");
    engine->startSearch();
}

void Uci::setOption() {
    Engine* engine = Engine::getInstance();
    engine->stopAndWait();
    std::string name;
    std::string value;
    try {
        name = StringUtil::getTextBetween(command, "setoption name ", " value");
        value = StringUtil::getTextAfter(command, "value ");
        for (UciOption* option : options)
            if (option->getName() == name) option->setValue(value);
    } catch (const std::exception& e) {
        sendLine(std::string("Exception(Uci): ") + e.what());
    }
    if (name == "Clear Hash") {
        engine->tt->clear();
    } else if (name == "Threads") {
        engine->threads = StringUtil::stringToInt(getOption("Threads").getValue());
    } else if (name == "Hash") {
        engine->hashMb = StringUtil::stringToInt(getOption("Hash").getValue());
        engine->createHashTable();
    }
}

std::int64_t Uci::findOption(const std::string& name) const {
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->getName() == name) return static_cast<std::int64_t>(i);
    return -1;
}

UciOption Uci::getOption(const std::string& name) const {
    std::int64_t index = findOption(name);
    return index < 0 ? UciOption() : *options[static_cast<size_t>(index)];
}
