/*
 * Stores an option's fields and renders them as one "uci" reply line whose tail depends on the
 * option's kind.
 */
#include "uci/UciOption.h"

#include <utility>

#include "uci/StringUtil.h"

UciOption::UciOption(std::string name, int type, std::string value, std::string defaultValue, int min,
                     int max, std::string comboValues)
    : name(std::move(name)),
      type(type),
      value(std::move(value)),
      defaultValue(std::move(defaultValue)),
      min(min),
      max(max),
      comboValues(std::move(comboValues)) {}

// Suits kinds without a range or choice list, since toString() prints min and max only for spin
// and comboValues only for combo.
UciOption::UciOption(std::string name, int type, std::string value, std::string defaultValue)
    : UciOption(std::move(name), type, std::move(value), std::move(defaultValue), 0, 0, "") {}

std::string UciOption::toString() const {
    std::string line = "option name " + name + " type ";
    switch (type) {
        case OPTION_STRING:
            return line + "string default " + defaultValue;
        case OPTION_SPIN:
            // Hash gives "option name Hash type spin default 128 min 1 max 4096".
            return line + "spin default " + defaultValue + " min " + StringUtil::intToString(min) + " max " +
                   StringUtil::intToString(max);
        case OPTION_COMBO:
            // comboValues goes out verbatim, so it must already contain the "var" keywords.
            return line + "combo default " + defaultValue + "  " + comboValues;
        case OPTION_CHECK:
            return line + "check default " + defaultValue;
        case OPTION_BUTTON:
            return line + "button ";
    }
    // Reached only when type, a plain int, matches no case.
    return line;
}
