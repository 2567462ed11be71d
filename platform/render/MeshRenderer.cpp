/*
 * Gives a mesh renderer its cache key and local bounds. The spec is a public field that can change
 * without notice, so MeshKey compares it with the copy it last formatted and rebuilds the text
 * when they differ. LocalBounds uses that key in a map shared by all renderers, building the mesh
 * once per key just to measure it.
 */
#include "platform/render/MeshRenderer.h"

#include <map>

namespace platform {
namespace {

bool SameSpec(const PrimitiveSpec& a, const PrimitiveSpec& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.tube == b.tube &&
           a.height == b.height && a.segments == b.segments && a.rings == b.rings && a.outline == b.outline;
}

}  // namespace

std::string MeshRenderer::MaterialName() const {
    return (material ? material->name : std::string()) + " (Instance)";
}

const std::string& MeshRenderer::MeshKey() const {
    if (!keyValid_ || !SameSpec(keyed_, mesh)) {
        key_ = mesh.Key();
        keyed_ = mesh;
        keyValid_ = true;
    }
    return key_;
}

void MeshRenderer::LocalBounds(glm::vec3& lo, glm::vec3& hi) const {
    static std::map<std::string, std::pair<glm::vec3, glm::vec3>> cache;
    auto it = cache.find(MeshKey());
    if (it == cache.end()) {
        MeshData data = BuildPrimitive(mesh);
        it = cache.emplace(MeshKey(), std::make_pair(data.boundsMin, data.boundsMax)).first;
    }
    lo = it->second.first;
    hi = it->second.second;
}

}  // namespace platform
