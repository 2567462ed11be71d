// The render module's template kinds: the "mesh" component and the file's "materials"
// section, registered with the template registry when the module is linked.

#include <nlohmann/json.hpp>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TemplateMaterials.h"

namespace platform {
namespace {

using nlohmann::json;

constexpr std::string_view kMaterialKey = "material:";

// Writer and reader both build the key here, so "gold" is stored and found as "material:gold". The
// prefix keeps materials apart from other entries in the shared map.
std::string SharedKey(std::string_view name) { return std::string(kMaterialKey) + std::string(name); }

// A section that is not an object is ignored. A material that cannot be parsed is reported through
// fail with its name, and the loop then goes on to the next one. A later entry under the same name
// replaces the earlier one.
void ReadMaterials(const json& section, TemplateContext& ctx,
                   const std::function<void(const std::string&)>& fail) {
    if (!section.is_object()) return;
    for (const auto& [key, value] : section.items()) {
        std::string why;
        if (auto mat = ParseMaterial(value, key, &why)) {
            ctx.shared[SharedKey(key)] = mat;
        } else {
            std::string problem = "material '";
            problem.append(key).append("': ").append(why);
            fail(problem);
        }
    }
}

// The component is added first so that its own default values can stand in for absent keys. Each
// return of false removes it beforehand, so the node does not keep a half-filled renderer; r must
// not be used after that.
bool LoadMesh(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    auto* r = node.AddComponent<MeshRenderer>();
    PrimitiveKind kind = PrimitiveKind::Box;
    std::string primitive = j.value("primitive", std::string("box"));
    if (!PrimitiveKindFromName(primitive, kind)) {
        node.RemoveComponent(r);
        error = "unknown primitive '" + primitive + "'";
        return false;
    }
    PrimitiveSpec& s = r->mesh;
    s.kind = kind;
    float v[3] = {s.size.x, s.size.y, s.size.z};
    if (!ReadFloats(j, "size", 3, v, error)) {
        node.RemoveComponent(r);
        return false;
    }
    s.size = {v[0], v[1], v[2]};
    s.radius = j.value("radius", s.radius);
    s.tube = j.value("tube", s.tube);
    s.height = j.value("height", s.height);
    s.segments = j.value("segments", s.segments);
    s.rings = j.value("rings", s.rings);
    if (auto it = j.find("outline"); it != j.end()) {
        for (const auto& p : *it) {
            const float x = p.at(0).get<float>();
            const float y = p.at(1).get<float>();
            s.outline.emplace_back(x, y);
        }
        // Checked when the key is present. An extrusion with no outline key passes and builds an
        // empty mesh.
        if (s.outline.size() < 3) {
            node.RemoveComponent(r);
            error = "an outline needs at least 3 points";
            return false;
        }
    }
    if (auto it = j.find("material"); it != j.end()) {
        if (it->is_string()) {
            std::string name = it->get<std::string>();
            // A name is looked up first among the template's own materials, so that section has to
            // be read before the components that use it. Next comes a material file: "gold"
            // becomes "Materials/gold", while a name with a slash is used as it stands.
            if (auto m = NamedTemplateMaterial(ctx, name)) {
                r->material = m;
            } else if (auto loaded =
                           LoadMaterial(name.find('/') == std::string::npos ? "Materials/" + name : name)) {
                r->material = loaded;
            } else {
                // An unknown name is not an error. The renderer gets a default material that
                // carries the name, so MaterialName still reports it.
                r->material = std::make_shared<Material>();
                r->material->name = name;
            }
        } else {
            std::string why;
            auto m = ParseMaterial(*it, node.Name(), &why);
            // A material written in place has no such fallback: if it cannot be parsed, the whole
            // component fails.
            if (!m) {
                node.RemoveComponent(r);
                error = "material: " + why;
                return false;
            }
            r->material = m;
        }
    }
    if (j.contains("color")) {
        glm::vec4 c(1.0f);
        if (!ReadColor(j, "color", c, error)) {
            node.RemoveComponent(r);
            return false;
        }
        r->colorOverride = c;
    }
    if (auto it = j.find("texture"); it != j.end()) r->textureOverride = it->get<std::string>();
    r->SetEnabled(j.value("enabled", true));
    return true;
}

// Initialising this constant does the registering, during static initialisation, before any
// template can ask for these kinds.
const bool kRegistered = [] {
    RegisterComponentLoader("mesh", LoadMesh);
    RegisterTemplateSection("materials", ReadMaterials);
    return true;
}();

}  // namespace

std::shared_ptr<Material> NamedTemplateMaterial(const TemplateContext& ctx, std::string_view name) {
    auto it = ctx.shared.find(SharedKey(name));
    // The map's values carry no type, and this cast does not check one, so anything stored under
    // the prefix must be a Material. The result shares ownership with the map.
    return it == ctx.shared.end() ? nullptr : std::static_pointer_cast<Material>(it->second);
}

}  // namespace platform

// Pulled in by the render library's link options, so the loaders above are always registered.
extern "C" bool cadence_render_template_loaders() { return platform::kRegistered; }
