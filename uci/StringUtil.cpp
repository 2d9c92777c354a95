#include "uci/StringUtil.h"

#include <cstdlib>
#include <exception>
#include <sstream>

#include "common/Output.h"

int StringUtil::charToInt(char c) { return static_cast<signed char>(c) - '0'; }

bool StringUtil::contains(const std::string& text, const std::string& token) {
    return text.find(token) != std::string::npos;
}

void StringUtil::removeDoubleSpaces(std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
        result.push_back(text[i]);
    }
    text.swap(result);
}

std::string StringUtil::intToString(int value) {
    std::stringstream stream;
    stream << value;
    return stream.str();
}

std::string StringUtil::getTextAfter(const std::string& text, const std::string& token) {
    std::string result;
    try {
        size_t p = text.find(token);
        if (p != std::string::npos) result = text.substr(p + token.size());
    } catch (const std::exception& e) {
        sendLine(std::string("Exception(StringUtil): ") + e.what());
        return std::string();
    }
    return result;
}

std::string StringUtil::getTextBetween(const std::string& text, const std::string& start,
                                       const std::string& end) {
    std::string result;
    try {
        size_t s = text.find(start);
        size_t e = text.find(end);  // from the start of the whole text, not from s
        if (s != std::string::npos) {
            size_t b = s + start.size();
            // Unsigned difference: an end token before b (or missing) runs to the end.
            result = text.substr(b, e - b);
        }
    } catch (const std::exception& e) {
        sendLine(std::string("Exception(StringUtil): ") + e.what());
        return std::string();
    }
    return result;
}

int StringUtil::stringToInt(const std::string& text) {
    // The low 32 bits, as a two's-complement int, without relying on a narrowing cast.
    std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(stringToLong(text)));
    return low <= 0x7FFFFFFFu ? static_cast<int>(low) : -static_cast<int>(~low) - 1;
}

std::int64_t StringUtil::stringToLong(const std::string& text) {
    // strtoll saturates outside the 64-bit range on every platform, also where long is 32 bits.
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}
