// Text functions the front end parses commands with; the board's FEN and
// move readers and the search output use them too. No state.
#pragma once

#include <cstdint>
#include <string>

class StringUtil {
  public:
    // The character's code as a signed byte minus '0'; no range check.
    static int charToInt(char c);
    static bool contains(const std::string& text, const std::string& token);
    // Every run of two or more spaces becomes one space; nothing is trimmed.
    static void removeDoubleSpaces(std::string& text);
    static std::string intToString(int value);
    // The text after the first occurrence of token, or the empty text.
    static std::string getTextAfter(const std::string& text, const std::string& token);
    // Text after `start`, up to the first `end` of the whole text when that lies
    // at or after the start token's end; otherwise to the end of the text.
    static std::string getTextBetween(const std::string& text, const std::string& start,
                                      const std::string& end);
    // Decimal conversion with strtol semantics, cut to the low 32 bits.
    static int stringToInt(const std::string& text);
    static std::int64_t stringToLong(const std::string& text);
};
