#include "platform/assets/TemplateFields.h"

#include "platform/render/MaterialFile.h"

namespace platform {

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
