/*
 * Turns optional JSON fields into colours and float arrays for the component loaders. A keyed
 * reader looks the key up, returns true at once when it is absent, and otherwise converts the
 * value or explains the problem in error. Colours pass from ReadColor through ReadColorValue to
 * ParseColor, which alone knows the accepted notations. Callers therefore preload out with their
 * default and test only the result.
 */
#include "platform/assets/TemplateFields.h"

#include <cstdint>
#include <string>

namespace platform {

bool ParseColor(const nlohmann::json& j, glm::vec4& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The length test comes first, so the index into s[0] below cannot meet an empty string.
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        uint32_t v = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits get an opaque alpha appended so both lengths unpack alike: #ff8000 becomes
        // 0xff8000ff, which gives 1.0, about 0.502, 0.0 and 1.0.
        if (s.size() == 7) v = (v << 8) | 0xFF;
        out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
               (v & 0xFF) / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Every element is checked before out is written, so a refused array leaves it unchanged.
        // Values are not clamped; three numbers get alpha 1.
        for (const auto& e : j) {
            if (!e.is_number()) return false;
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

bool ReadColorValue(const nlohmann::json& value, const std::string& what, glm::vec4& out,
                    std::string& error) {
    if (ParseColor(value, out)) return true;
    error = what + " is \"#rrggbb[aa]\" or [r, g, b, a]";
    return false;
}

bool ReadColor(const nlohmann::json& j, const char* key, glm::vec4& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    return ReadColorValue(*it, std::string("\"") + key + "\"", out, error);
}

bool ReadFloats(const nlohmann::json& j, const char* key, int n, float* out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // The single-number shorthand exists only for triples; for any other n a bare number falls
    // through to the error below.
    if (it->is_number() && n == 3) {
        out[0] = out[1] = out[2] = it->get<float>();
        return true;
    }
    if (!it->is_array() || static_cast<int>(it->size()) != n) {
        error = std::string("\"") + key + "\" needs " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) out[i] = (*it)[static_cast<size_t>(i)].get<float>();
    return true;
}

}  // namespace platform
