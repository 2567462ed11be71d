/*
 * Expands live particles into camera-facing quads and appends them to the shared batch, which
 * draws them at its next flush. The quads lie along st.right and st.up, so FaceCamera must have
 * set those for the current camera. ParticleTexture and Additive tell which texture and blending a
 * material needs.
 */
#include "platform/render/gl/ParticlePass.h"

#include <cmath>

#include "platform/fx/ParticleSystem.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/scene/Node.h"

namespace platform::gl {
namespace {

float MeanScale(const glm::mat4& m) {
    return (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) + glm::length(glm::vec3(m[2]))) /
           3.0f;
}

}  // namespace

GLuint ParticleTexture(const Material* m, TextureCache& textures) {
    return m && !m->texture.empty() ? textures.ForResource(m->texture) : textures.ParticleDot();
}

bool Additive(const Material* m) { return m && m->blend == Blend::Additive; }

void AddParticles(const fx::ParticleSystem& ps, const UiState& st, UiBatch& batch, RenderStats& stats) {
    const glm::mat4& m = ps.GetNode()->LocalToWorld();
    bool local = ps.simulationSpace == fx::SimulationSpace::Local;
    // World-space particles ignore the node's transform, while local ones take its mean axis
    // scale: 1, 2 and 3 give 2.
    float scale = local ? MeanScale(m) : 1.0f;
    glm::vec4 tint = ps.material ? ps.material->color : glm::vec4(1.0f);
    for (const fx::Particle& p : ps.Particles()) {
        glm::vec4 color = ps.ColorOf(p) * tint;
        float h = ps.SizeOf(p) * scale * 0.5f;
        if (h <= 0.0f || color.a <= 0.0f) continue;
        glm::vec3 c = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
        float r = glm::radians(p.rotation);
        float cs = std::cos(r), sn = std::sin(r);
        // Turns the half-size axes within the view plane: at 90 degrees rx points along up and uy
        // along minus right.
        glm::vec3 rx = (st.right * cs + st.up * sn) * h;
        glm::vec3 uy = (st.up * cs - st.right * sn) * h;
        // Read before the vertices are added, so the indices refer to this quad.
        uint32_t base = batch.Base();
        batch.WorldVertex(c - rx - uy, {0.0f, 1.0f}, color);
        batch.WorldVertex(c + rx - uy, {1.0f, 1.0f}, color);
        batch.WorldVertex(c + rx + uy, {1.0f, 0.0f}, color);
        batch.WorldVertex(c - rx + uy, {0.0f, 0.0f}, color);
        batch.Indices({base, base + 1, base + 2, base, base + 2, base + 3});
        ++stats.particles;
    }
}

}  // namespace platform::gl
