#pragma once
// Materials as JSON: {"name", "color", "texture", "offset", "tiling", "shading": "lit" |
// "unlit", "blend": "opaque" | "transparent" | "additive", "queue"}; a resource "Materials/X"
// is Materials/X.json.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/TemplateFields.h"  // ParseColor
#include "platform/render/Material.h"

namespace platform {

// Null (with the reason) when a field has the wrong type or an unknown value.
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& j, std::string_view fallbackName,
                                        std::string* error);
// Loaded once per path and shared; null when missing or malformed (logged once).
std::shared_ptr<Material> LoadMaterial(std::string_view resourcePath);

}  // namespace platform
