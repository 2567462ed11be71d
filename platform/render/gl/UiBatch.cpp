/*
 * Gathers interface, particle and ribbon triangles on the CPU and draws them in as few calls as
 * texture and mask changes allow. After Init, a pass calls Begin, then Use and the vertex methods
 * in turn, and ends with Flush. Begin doesn't discard queued vertices, so the previous pass must
 * have flushed. The stencil depth lives in the caller's UiState, while the batch remembers whether
 * its current content is maskable.
 */
#include "platform/render/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"

namespace platform::gl {
namespace {

// Clamping first keeps overbright colours from wrapping around in a byte; 0.5 becomes 127.5 and
// rounds to 128.
void Pack(glm::vec4 c, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void FaceCamera(const platform::Camera& cam, UiState& st) {
    Node* n = cam.GetNode();
    st.view = {n->Position(), n->Forward(), cam.projection == platform::Camera::Projection::Orthographic};
    st.right = n->Right();
    st.up = n->Up();
}

bool UiBatch::Init(std::string* error, TextureCache& textures, RenderStats& stats) {
    textures_ = &textures;
    stats_ = &stats;
    program_ = LinkProgram(kUiVs, kUiFs, error);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uSprite"), 0);
    glUniform1i(glGetUniformLocation(program_, "uGlyphs"), 1);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), BufferOffset(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), BufferOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so byte 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          BufferOffset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), BufferOffset(offsetof(UiVertex, mode)));
    glBindVertexArray(0);
    return true;
}

void UiBatch::Begin(const glm::mat4& viewProj) {
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures_->Glyphs());
    glActiveTexture(GL_TEXTURE0);
    // Zero means that no texture is chosen yet; Flush then draws with white.
    texture_ = 0;
    maskable_ = true;
}

void UiBatch::Use(GLuint texture, bool maskable, UiState& st) {
    if (texture == 0) texture = texture_ ? texture_ : textures_->White();
    // Outside masks the flag changes no GL state, so a difference there needn't split the batch.
    bool stateChange = st.stencil > 0 && maskable != maskable_;
    if ((texture != texture_ && texture_ != 0) || stateChange) Flush(st);
    texture_ = texture;
    // Compared again because Flush may have reset maskable_ to true and enabled the test. Two
    // non-maskable graphics with different textures inside a mask show why: the flush between them
    // enables the test, and this turns it off again for the second.
    if (st.stencil > 0 && maskable != maskable_) {
        if (maskable) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
    }
    maskable_ = maskable;
}

void UiBatch::Flush(UiState& st) {
    if (indices_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // This buffer is reached through the vertex array bound above, which recorded it in Init.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures_->Glyphs());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : textures_->White());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_->drawCalls;
    stats_->triangles += static_cast<int>(indices_.size() / 3);
    // Numbering restarts at zero, so a value from Base() is not valid after a flush.
    vertices_.clear();
    indices_.clear();
    // Returns to the clipped state that Begin and Use assume. An empty flush returns earlier and
    // leaves both the flag and the test alone.
    if (st.stencil > 0 && !maskable_) glEnable(GL_STENCIL_TEST);
    maskable_ = true;
}

// Transforming here rather than in the shader lets quads with different model matrices share one
// draw call.
void UiBatch::Vertex(const glm::mat4& m, glm::vec2 p, glm::vec2 uv, glm::vec4 color, UiMode mode) {
    UiVertex v;
    v.pos = glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
    v.uv = uv;
    Pack(color, v.color);
    v.mode = static_cast<float>(mode);
    vertices_.push_back(v);
}

void UiBatch::WorldVertex(glm::vec3 p, glm::vec2 uv, glm::vec4 color) {
    UiVertex v;
    v.pos = p;
    v.uv = uv;
    Pack(color, v.color);
    v.mode = static_cast<float>(UiMode::Sprite);
    vertices_.push_back(v);
}

// p0 takes uv0 and the opposite corner p1 takes uv1. With four vertices already queued, the
// triangles are 4 5 6 and 4 6 7.
void UiBatch::Quad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                   glm::vec4 color, UiMode mode) {
    uint32_t base = Base();
    Vertex(m, p0, uv0, color, mode);
    Vertex(m, {p1.x, p0.y}, {uv1.x, uv0.y}, color, mode);
    Vertex(m, p1, uv1, color, mode);
    Vertex(m, {p0.x, p1.y}, {uv0.x, uv1.y}, color, mode);
    Indices({base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace platform::gl
