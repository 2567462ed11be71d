#pragma once
// The interface vertex stream: sprites, glyphs, plain colour, particle billboards and ribbons
// share one program and one stream, drawn in a call each time the sprite texture, a mask or
// the blend changes.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/fx/Strip.h"
#include "platform/render/Renderer.h"

namespace platform {
class Camera;
}

namespace platform::gl {

class TextureCache;

struct UiVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    uint8_t color[4];
    float mode;
};

enum class UiMode { Sprite = 0, Glyph = 1, Solid = 2 };

// What one canvas (or one camera's effects) is drawn with.
struct UiState {
    glm::mat4 viewProj;
    uint32_t mask;     // layers drawn
    float pixelScale;  // canvas units to pixels: text is rasterised at its drawn size
    int stencil = 0;   // mask depth
    // How billboards and ribbons face the viewer.
    fx::StripView view{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// Billboards and ribbons of `st` face this camera.
void FaceCamera(const platform::Camera& cam, UiState& st);

class UiBatch {
  public:
    bool Init(std::string* error, TextureCache& textures, RenderStats& stats);

    // Binds the program with this projection and starts an empty batch on the white texture.
    void Begin(const glm::mat4& viewProj);
    // Switches the sprite texture (0 keeps the current one) and whether masks clip what
    // follows; flushes first when either changes.
    void Use(GLuint texture, bool maskable, UiState& st);
    // Sets the texture for what follows, without flushing (after a Flush).
    void SetTexture(GLuint texture) { texture_ = texture; }
    GLuint Texture() const { return texture_; }
    void Flush(UiState& st);

    uint32_t Base() const { return static_cast<uint32_t>(vertices_.size()); }
    void Vertex(const glm::mat4& m, glm::vec2 p, glm::vec2 uv, glm::vec4 color, UiMode mode);
    void WorldVertex(glm::vec3 p, glm::vec2 uv, glm::vec4 color);
    void Quad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
              UiMode mode);
    void Indices(std::initializer_list<uint32_t> indices) { indices_.insert(indices_.end(), indices); }

  private:
    GLuint program_ = 0;
    GLint uViewProj_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    TextureCache* textures_ = nullptr;
    RenderStats* stats_ = nullptr;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    GLuint texture_ = 0;
    bool maskable_ = true;
};

}  // namespace platform::gl
