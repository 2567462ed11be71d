/*
 * Turns JSON into materials and caches them by resource path for the life of the process.
 * LoadMaterial checks its two caches, then finds, reads and parses the file and passes the JSON to
 * ParseMaterial, which fills a fresh Material or gives a reason for refusing. Either outcome is
 * remembered, so a later change on disk is not picked up.
 */
#include "platform/render/MaterialFile.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace platform {

std::shared_ptr<Material> ParseMaterial(const nlohmann::json& j, std::string_view fallbackName,
                                        std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!j.is_object()) return fail("a material is an object");
    auto m = std::make_shared<Material>();
    try {
        m->name = j.value("name", std::string(fallbackName));
        if (j.contains("color") && !ParseColor(j["color"], m->color)) return fail("bad material colour");
        m->texture = j.value("texture", std::string());
        // at() throws when the value is not an array or has fewer than two elements, and the catch
        // below turns that into a failure; extra elements are ignored.
        if (auto o = j.find("offset"); o != j.end())
            m->mainTextureOffset = {(*o).at(0).get<float>(), (*o).at(1).get<float>()};
        if (auto t = j.find("tiling"); t != j.end())
            m->mainTextureScale = {(*t).at(0).get<float>(), (*t).at(1).get<float>()};
        std::string shading = j.value("shading", std::string("lit"));
        if (shading == "lit") {
            m->shading = Shading::Lit;
        } else if (shading == "unlit") {
            m->shading = Shading::Unlit;
        } else {
            return fail("unknown shading '" + shading + "'");
        }
        std::string blend = j.value("blend", std::string("opaque"));
        if (blend == "opaque") {
            m->blend = Blend::Opaque;
        } else if (blend == "transparent") {
            m->blend = Blend::Transparent;
        } else if (blend == "additive") {
            m->blend = Blend::Additive;
        } else {
            return fail("unknown blend '" + blend + "'");
        }
        m->renderQueue = j.value("queue", 0);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return m;
}

std::shared_ptr<Material> LoadMaterial(std::string_view resourcePath) {
    // Callers share one Material per path, so a change made through one pointer shows up for every
    // holder.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> loaded;
    static std::set<std::string, std::less<>> failed;
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
    if (failed.count(resourcePath)) return nullptr;
    // Stays as the reason when the file is not found or cannot be read.
    std::string error = "missing";
    std::shared_ptr<Material> m;
    if (auto file = FindResource(resourcePath, {".json"})) {
        if (auto text = ReadFileText(*file)) {
            nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
            // For "Materials/stars" rfind gives 9, so the name is "stars"; with no slash, npos + 1
            // wraps to 0 and the whole path is kept.
            std::string_view base = resourcePath.substr(resourcePath.rfind('/') + 1);
            m = j.is_discarded() ? nullptr : ParseMaterial(j, base, &error);
            if (j.is_discarded()) error = "not JSON";
        }
    }
    if (!m) {
        Logf(LogLevel::Warning, "render", "cannot load material {}: {}", resourcePath, error);
        failed.emplace(resourcePath);
        return nullptr;
    }
    loaded.emplace(std::string(resourcePath), m);
    return m;
}

}  // namespace platform
