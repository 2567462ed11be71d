#pragma once
// Particle billboards: four vertices per live particle in the interface stream, facing the
// viewer and turned by the particle's rotation.

#include <epoxy/gl.h>

#include "platform/render/gl/UiBatch.h"

namespace platform {
struct Material;
namespace fx {
class ParticleSystem;
}
}  // namespace platform

namespace platform::gl {

class TextureCache;

// The system's texture: its material's, else the soft dot.
GLuint ParticleTexture(const Material* material, TextureCache& textures);
// Whether a material draws additively (particles, lines and trails).
bool Additive(const Material* material);

void AddParticles(const fx::ParticleSystem& ps, const UiState& st, UiBatch& batch, RenderStats& stats);

}  // namespace platform::gl
