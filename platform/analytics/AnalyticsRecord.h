#pragma once
// What the analytics service receives: an event with typed parameters, or a user property.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform::analytics {

// A parameter's value as the service stores it: text, a 64-bit integer or a double.
using ParamValue = std::variant<std::string, int64_t, double>;

struct Param {
    std::string name;
    ParamValue value;
};

enum class RecordKind { Event, UserProperty };

struct Record {
    RecordKind kind = RecordKind::Event;
    std::string name;
    std::vector<Param> params;  // events only, in the order given
    std::string value;          // user properties only
    int64_t time = 0;           // Unix seconds when the game sent it
};

}  // namespace platform::analytics
