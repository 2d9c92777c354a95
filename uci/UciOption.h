// One UCI option: its name, kind, current and default values and range.
#pragma once

#include <string>

enum UciOptionType : int { OPTION_STRING = 0, OPTION_SPIN, OPTION_COMBO, OPTION_CHECK, OPTION_BUTTON };

class UciOption {
  public:
    UciOption() = default;
    UciOption(std::string name, int type, std::string value, std::string defaultValue, int min, int max,
              std::string comboValues);
    UciOption(std::string name, int type, std::string value, std::string defaultValue);
    UciOption(const UciOption&) = default;
    virtual ~UciOption() = default;

    std::string getName() const { return name; }
    std::string getValue() const { return value; }
    void setValue(const std::string& v) { value = v; }
    int getType() const { return type; }
    std::string getDefaultValue() const { return defaultValue; }
    int getMin() const { return min; }
    int getMax() const { return max; }
    std::string getComboValues() const { return comboValues; }

    // The option's line of the "uci" reply: always the default, never the current value.
    std::string toString() const;

  private:
    std::string name;
    int type = OPTION_STRING;
    std::string value;
    std::string defaultValue;
    int min = 0;
    int max = 0;
    std::string comboValues;
};
