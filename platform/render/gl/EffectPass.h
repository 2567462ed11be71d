#pragma once
// A camera's particles, lines and trails outside canvases, drawn after its meshes, back to
// front (additive ones between two others grouped by texture), batched while texture and
// blend stay the same.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <vector>

#include "platform/fx/Strip.h"
#include "platform/render/gl/StripPass.h"
#include "platform/render/gl/UiBatch.h"

namespace platform {
class Camera;
class Component;
struct Material;
namespace fx {
class ParticleSystem;
}
}  // namespace platform

namespace platform::gl {

class TextureCache;

class EffectPass {
  public:
    void Collect(const Camera& cam, const glm::mat4& viewProj,
                 const std::vector<fx::ParticleSystem*>& systems, const std::vector<Component*>& strips,
                 TextureCache& textures);
    bool Empty() const { return items_.empty(); }
    void Draw(const Camera& cam, const glm::mat4& viewProj, UiBatch& batch, StripPass& ribbons,
              RenderStats& stats);

  private:
    struct Item {
        const fx::ParticleSystem* particles;
        size_t strip;  // index into points_ when not particles
        const Material* material;
        GLuint texture;
        bool additive;
        float depth;
        uint32_t order;
    };
    std::vector<Item> items_;
    std::vector<std::vector<fx::StripPoint>> points_;  // kept between frames
};

}  // namespace platform::gl
