#pragma once
// The named materials of the template being loaded (its "materials" section), for the
// loaders of any module whose components take a "material".

#include <memory>
#include <string_view>

#include "platform/assets/Template.h"
#include "platform/render/Material.h"

namespace platform {

// Null when the file names no such material.
std::shared_ptr<Material> NamedTemplateMaterial(const TemplateContext& context, std::string_view name);

}  // namespace platform
