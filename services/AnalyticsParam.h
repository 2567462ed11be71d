#pragma once
// One parameter of an analytics event: a name and a value carried as text, sent as text, a
// 64-bit integer or a double according to its type.

#include <cstdint>
#include <string>
#include <string_view>

struct AnalyticsParam {
    // How the text of paramValue is sent.
    static constexpr int TypeText = 0;
    static constexpr int TypeInteger = 1;  // parsed as a whole number
    static constexpr int TypeFloat = 2;    // parsed as a decimal

    std::string paramName;
    std::string paramValue;
    int type = TypeText;

    static AnalyticsParam Text(std::string_view name, std::string_view value) {
        return {std::string(name), std::string(value), TypeText};
    }
    // A count or an amount, e.g. Integer("Coin_cost_value", 300).
    static AnalyticsParam Integer(std::string_view name, int64_t value) {
        return {std::string(name), std::to_string(value), TypeInteger};
    }

    bool operator==(const AnalyticsParam&) const = default;
};
