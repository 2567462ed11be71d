#pragma once
// Readers of optional fields shared by the template component loaders. A missing key leaves
// `out` as it is; a malformed value returns false with the reason in `error`, worded for
// the template's author.

#include <nlohmann/json.hpp>

#include <glm/glm.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace platform {

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1; false when neither.
bool ParseColor(const nlohmann::json& j, glm::vec4& out);

// A colour value ("#rrggbb[aa]" or [r, g, b, a]); `what` names it in the error.
bool ReadColorValue(const nlohmann::json& value, const std::string& what, glm::vec4& out, std::string& error);
bool ReadColor(const nlohmann::json& j, const char* key, glm::vec4& out, std::string& error);

// `n` numbers as an array; with n == 3 a single number is taken for all three.
bool ReadFloats(const nlohmann::json& j, const char* key, int n, float* out, std::string& error);

// One of named values; the error is "unknown <key> <value>".
template <typename E>
bool ReadChoice(const nlohmann::json& j, const char* key,
                std::initializer_list<std::pair<const char*, E>> options, E& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_string()) {
        for (const auto& [name, value] : options) {
            if (it->template get<std::string>() == name) {
                out = value;
                return true;
            }
        }
    }
    error = std::string("unknown ") + key + " " + it->dump();
    return false;
}

}  // namespace platform
