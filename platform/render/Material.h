#pragma once
// How a surface is shaded: a colour, an optional texture (a resource path), unlit or simply
// lit, and how it blends. Renderers share materials; per-renderer overrides live on the
// renderer.

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace platform {

enum class Shading { Unlit, Lit };
enum class Blend { Opaque, Transparent, Additive };

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    std::string texture;  // resource path of a PNG ("Textures/stars"); empty: plain colour
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec2 mainTextureScale{1.0f};
    Shading shading = Shading::Lit;
    Blend blend = Blend::Opaque;
    // Draw order among transparent surfaces at equal depth and between opaque groups:
    // lower first.
    int renderQueue = 0;
};

}  // namespace platform
