/*
 * Turns line and trail paths into textured ribbons in the shared batch. StripPoints fetches the
 * path and material, and StripPass::Add widens the path towards st.view and appends its triangles.
 * Callers should skip Add when StripPoints returns false.
 */
#include "platform/render/gl/StripPass.h"

#include "platform/fx/LineRenderer.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/gl/GlTextures.h"

namespace platform::gl {

bool IsStrip(const Component* c) {
    return dynamic_cast<const fx::LineRenderer*>(c) || dynamic_cast<const fx::TrailRenderer*>(c);
}

bool StripPoints(const Component* c, std::vector<fx::StripPoint>& out, const Material*& material) {
    if (auto* line = dynamic_cast<const fx::LineRenderer*>(c)) {
        line->BuildPoints(out);
        material = line->material.get();
    } else if (auto* trail = dynamic_cast<const fx::TrailRenderer*>(c)) {
        trail->BuildPoints(out);
        material = trail->material.get();
    } else {
        // Any other component, or null, yields no points and leaves `material` unchanged.
        out.clear();
    }
    return out.size() >= 2;
}

GLuint StripTexture(const Material* m, TextureCache& textures) {
    return m && !m->texture.empty() ? textures.ForResource(m->texture) : textures.White();
}

void StripPass::Add(const std::vector<fx::StripPoint>& points, const Material* material, const UiState& st,
                    UiBatch& batch, RenderStats& stats) {
    vertices_.clear();
    fx::BuildStrip(points, st.view, vertices_);
    glm::vec2 tiling = material ? material->mainTextureScale : glm::vec2(1.0f);
    glm::vec2 offset = material ? material->mainTextureOffset : glm::vec2(0.0f);
    glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    uint32_t base = batch.Base();
    for (const auto& v : vertices_) batch.WorldVertex(v.position, v.uv * tiling + offset, v.color * tint);
    // Each pair of neighbouring points forms two triangles: from base 0, three points give 0 1 3,
    // 0 3 2, then 2 3 5, 2 5 4. Writing i + 1 avoids unsigned wraparound on an empty path.
    for (uint32_t i = 0; i + 1 < points.size(); ++i) {
        uint32_t a = base + 2 * i;
        batch.Indices({a, a + 1, a + 3, a, a + 3, a + 2});
    }
    ++stats.strips;
}

}  // namespace platform::gl
