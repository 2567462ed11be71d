// The GL implementation of the renderer: GL 3.3 core on the desktop, shaders written in the
// GLES 3.0 dialect so the same sources serve phones.

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/assets/Atlas.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiLayout.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "render";
// Borrowed, not owned: it has to be reset before the renderer it points to is destroyed, or
// CurrentRenderer hands out a dangling pointer.
Renderer* gCurrent = nullptr;

// ------------------------------------------------------------------ shaders

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    vNormal = mat3(m) * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    vColor = iColor;
}
)";

// A lit surface is scaled by 0.45 plus 0.65 times the cosine between normal and light: a face
// turned away keeps 0.45 of its colour, one facing the light gets 1.10. The normal is normalised
// per pixel because both the instance's scale and the interpolation change its length.
const char* kMeshFs = R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uLit;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (uLit > 0.5) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= 0.45 + 0.65 * d;
    }
    fragColor = c;
}
)";

// Positions arrive with the node's matrix already applied on the CPU, which is what lets quads of
// different nodes share one draw call. The mode is equal at all corners of a primitive, so
// interpolation does not change it.
const char* kUiVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

// The mode picks the source per pixel: below 0.5 the sprite, below 1.5 the glyph atlas, whose red
// channel becomes the alpha of a white texel, and otherwise plain white. The vertex colour then
// tints the result. Keeping all three in one program lets sprites, text and solid boxes mix in a
// single batch; the thresholds sit halfway between the values of UiMode.
const char* kUiFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode < 0.5) {
        c = texture(uSprite, vUv);
    } else if (vMode < 1.5) {
        c = vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
    } else {
        c = vec4(1.0);
    }
    fragColor = c * vColor;
}
)";

// Returns 0 on failure, with the driver's log in `error` when one was passed. The version
// directive has to come before everything else in a shader, so it is handed over as a separate
// first string and the body follows it.
GLuint Compile(GLenum type, const char* body, std::string* error) {
    // Desktop GL takes the GLES 3.0 sources under its own version line.
    const char* sources[2] = {epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n", body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The fragment shader is compiled only once the vertex shader succeeded, so the message in `error`
// is that of the first failure.
GLuint Link(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Shaders attached to a program are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("program: ") + log;
        return 0;
    }
    return p;
}

// ------------------------------------------------------------------ data

struct GpuMesh {
    // The vertex array remembers the index buffer and the attribute layout, so a draw needs only
    // `vao` and `count`, the number of indices.
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // Bounding sphere in the mesh's own space; DrawMeshes moves and scales it by the node's matrix
    // before culling.
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// Copied to the instance buffer byte for byte: 64 bytes of matrix, then 16 of colour, 80 in all.
// DrawItems computes its attribute offsets from this layout, so a field added or moved here must
// be matched there and in the mesh shader.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// One visible mesh for one camera. The pointers are borrowed for the length of DrawMeshes: the
// material from its renderer, the mesh from `meshes_`, whose elements keep their address when the
// map grows. `depth` is the view-space z of the bounding sphere's centre.
struct MeshItem {
    const GpuMesh* mesh;
    const Material* material;
    GLuint texture;
    Instance instance;
    float depth;
};

// Uploaded as it stands, 28 bytes a vertex: the attribute pointers set in Init take their offsets
// from these fields. Colours are bytes that GL normalises back to 0..1.
struct UiVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    uint8_t color[4];
    float mode;
};

// The numbers are passed to the UI fragment shader as floats, and its thresholds depend on them.
enum class UiMode { Sprite = 0, Glyph = 1, Solid = 2 };

// A text waiting for the end of the next Render. `rect` is x, y, width, height in pixels, with y
// measured downwards from the top of the screen.
struct ScreenText {
    std::string text;
    glm::vec4 rect;
    glm::vec4 color;
    float size;
};

// Tests the sphere at `c` with radius `r` against the six clip planes. The test is conservative: a
// sphere near a corner of the frustum can pass although it is not visible, but one that touches
// the view is not rejected.
bool ExtractVisible(const glm::mat4& vp, glm::vec3 c, float r) {
    // Planes from the combined matrix; a sphere wholly outside one plane is culled.
    glm::vec4 rows[4] = {
        glm::vec4(vp[0][0], vp[1][0], vp[2][0], vp[3][0]), glm::vec4(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
        glm::vec4(vp[0][2], vp[1][2], vp[2][2], vp[3][2]), glm::vec4(vp[0][3], vp[1][3], vp[2][3], vp[3][3])};
    // A point is inside when -w <= x, y, z <= w, so each plane is the fourth row plus or minus one
    // of the others, with its normal pointing inwards. glm stores columns first, hence the swapped
    // indices in `rows`.
    for (int i = 0; i < 3; ++i) {
        for (float s : {1.0f, -1.0f}) {
            glm::vec4 plane = rows[3] + s * rows[i];
            float len = glm::length(glm::vec3(plane));
            if (len <= 0.0f) continue;
            // Dividing by the normal's length turns the value into a real distance. With r = 2, a
            // centre 3 units outside a plane gives -3 < -2 and is culled, while one 1 unit outside
            // is kept.
            if ((glm::dot(glm::vec3(plane), c) + plane.w) / len < -r) return false;
        }
    }
    return true;
}

// GL takes offsets into the bound buffer as pointers.
const void* BufferOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

// A billboard has a single size, so an uneven scale is averaged: axis scales of 1, 2 and 3 give 2.
float MeanScale(const glm::mat4& m) {
    return (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) + glm::length(glm::vec3(m[2]))) /
           3.0f;
}

// Draws a scene graph in one pass per camera: meshes first, then world effects, then the canvases
// that camera shows; overlay canvases and queued screen texts follow in pixels. Interface quads,
// particles and ribbons gather in one CPU batch, which Use and Flush break only where texture,
// blending, stencil or glyph atlas must change. GL state is therefore shared between the methods:
// whoever changes it must flush the pending batch first, or queued geometry is drawn under the
// wrong state. All calls need the GL context current.
class GlRenderer final : public Renderer {
  public:
    // Must succeed before any other call: it builds the programs, the shared buffers and the
    // built-in textures. Returns false when a program does not build.
    bool Init(std::string* error) {
        meshProgram_ = Link(kMeshVs, kMeshFs, error);
        uiProgram_ = Link(kUiVs, kUiFs, error);
        if (!meshProgram_ || !uiProgram_) return false;
        uMeshViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
        uMeshUv_ = glGetUniformLocation(meshProgram_, "uUvTransform");
        uMeshLit_ = glGetUniformLocation(meshProgram_, "uLit");
        uMeshLight_ = glGetUniformLocation(meshProgram_, "uLightDir");
        glUseProgram(meshProgram_);
        // Samplers are tied to fixed units once: 0 for the mesh or sprite texture, 1 for the glyph
        // atlas. Every bind elsewhere keeps to this split.
        glUniform1i(glGetUniformLocation(meshProgram_, "uTex"), 0);
        uUiViewProj_ = glGetUniformLocation(uiProgram_, "uViewProj");
        glUseProgram(uiProgram_);
        glUniform1i(glGetUniformLocation(uiProgram_, "uSprite"), 0);
        glUniform1i(glGetUniformLocation(uiProgram_, "uGlyphs"), 1);

        glGenBuffers(1, &instanceVbo_);
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiIbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        // The index buffer binding is recorded in the bound vertex array, so it is made after
        // binding `uiVao_`. Flush relies on that: it binds the vertex array and uploads the
        // indices without naming the buffer again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              BufferOffset(offsetof(UiVertex, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              BufferOffset(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                              BufferOffset(offsetof(UiVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              BufferOffset(offsetof(UiVertex, mode)));
        glBindVertexArray(0);

        // A single white texel leaves the tint colour unchanged, so it serves wherever a material
        // or shape has no picture, and where one could not be found.
        uint8_t white[4] = {255, 255, 255, 255};
        white_ = MakeTexture(1, 1, white, false);
        particleDot_ = MakeSoftDot();
        // Only the name and sampling are set up here; UploadGlyphs gives the texture its storage
        // once the atlas has a revision other than the stored one.
        glGenTextures(1, &glyphTexture_);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return true;
    }

    explicit GlRenderer(RenderTarget target) : target_(target) {}

    // Draws one frame into the target. The order matters: glyphs and UI layout are brought up to
    // date before anything reads them, and the scene is collected afresh each time, so the
    // pointers in the lists are good only until the graph changes.
    void Render(SceneGraph& graph) override {
        stats_ = {};
        ScreenSize screen = Screen();
        // A minimised window can report no size; at least one pixel keeps the target and the
        // projection valid.
        width_ = std::max(1, screen.width);
        height_ = std::max(1, screen.height);
        if (target_ == RenderTarget::Offscreen) EnsureTarget(width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_ == RenderTarget::Offscreen ? fbo_ : 0);
        UploadGlyphs();

        UpdateUiLayout(graph);
        cameras_.clear();
        renderers_.clear();
        canvases_.clear();
        particleSystems_.clear();
        strips_.clear();
        for (const auto& root : graph.Roots()) Collect(root.get(), false);
        // Lower depth draws first, and the stable sort keeps cameras of equal depth in hierarchy
        // order.
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        const bool merged = ClearFrame();
        for (Camera* cam : cameras_) {
            ++stats_.cameras;
            glm::vec4 vp = cam->viewport;
            // The viewport is given as fractions of the screen: {0.5, 0, 0.5, 1} on 1280x720
            // becomes x 640, y 0, width 640, height 720. GL counts y from the bottom.
            viewport_ = {static_cast<GLint>(vp.x * width_), static_cast<GLint>(vp.y * height_),
                         static_cast<GLsizei>(vp.z * width_), static_cast<GLsizei>(vp.w * height_)};
            glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
            if (cam == cameras_.front() && merged) {
                // Cleared with the frame.
            } else if (cam->clear == Camera::Clear::Color) {
                glClearColor(cam->background.r, cam->background.g, cam->background.b, cam->background.a);
                ClearViewport(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                depthDirty_ = false;
            } else if (cam->clear == Camera::Clear::Depth) {
                // Only noted here. UseDepth performs the clear when meshes or world effects are
                // about to be drawn, so a camera that shows nothing but canvases costs no clear.
                depthClearPending_ = true;  // cleared only if this camera tests depth at all
            }
            glm::mat4 viewProj = cam->ViewProjection();
            DrawMeshes(*cam, viewProj);
            ownCanvases_.clear();
            for (Canvas* c : canvases_) {
                if (c->RenderCamera() == cam) ownCanvases_.push_back(c);
            }
            std::stable_sort(ownCanvases_.begin(), ownCanvases_.end(), [](const Canvas* a, const Canvas* b) {
                return a->sortingOrder < b->sortingOrder;
            });
            for (Canvas* c : ownCanvases_) DrawCanvas(*c, viewProj, cam->cullingMask);
            // An unused request must not carry over to the next camera, which may want to keep the
            // depth already there.
            depthClearPending_ = false;
        }
        // Overlay canvases and screen text, in pixels.
        glViewport(0, 0, width_, height_);
        // One unit is one pixel, with the origin at the lower left and y upwards. The near and far
        // range of 1000 either way leaves room for elements moved or tilted in z.
        glm::mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(width_), 0.0f,
                                           static_cast<float>(height_), -1000.0f, 1000.0f);
        for (Canvas* c : canvases_) {
            if (!c->RenderCamera()) DrawCanvas(*c, pixels, ~LayerBit(kLayerHideUI));
        }
        DrawScreenTexts(pixels);
    }

    // Copies the last frame into `out` as RGBA rows from the top down. It uses the size of the
    // last Render, and fails for an offscreen target that has not been rendered yet.
    bool ReadPixels(ImagePixels& out) override {
        if (target_ == RenderTarget::Offscreen && !fbo_) return false;
        out.width = width_;
        out.height = height_;
        out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
        // The window's back buffer still holds the frame until the swap.
        if (target_ == RenderTarget::Offscreen) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glReadBuffer(GL_BACK);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> flipped(out.rgba.size());
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        size_t row = static_cast<size_t>(width_) * 4;
        // GL returns the bottom row first, so rows are copied in reverse: for a height of 720, row
        // 0 of the picture comes from row 719 of the read.
        for (int y = 0; y < height_; ++y) {
            std::memcpy(&out.rgba[static_cast<size_t>(y) * row],
                        &flipped[static_cast<size_t>(height_ - 1 - y) * row], row);
        }
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
        return glGetError() == GL_NO_ERROR;
    }

    const RenderStats& Stats() const override { return stats_; }
    void Finish() override { glFinish(); }

    // Only queues the text. The next Render draws it over everything else and empties the queue,
    // so a text that should stay must be queued again for each frame.
    void DrawScreenText(const std::string& text, glm::vec4 rect, glm::vec4 color, float size) override {
        screenTexts_.push_back({text, rect, color, size});
    }

  private:
    // ---------------------------------------------------------------- targets and textures

    // The frame's one clear of colour, depth and stencil: in the first camera's background when
    // it clears the whole screen (true then: that camera needs no clear of its own).
    bool ClearFrame() {
        // glClear obeys the scissor box and the write masks, and mask or canvas drawing may have
        // left those changed, so they are all opened before the clear.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        const Camera* first = cameras_.empty() ? nullptr : cameras_.front();
        // The viewport has to cover the full 0..1 square: {0, 0, 1, 1} merges, while {0, 0, 0.5,
        // 1} does not. In that case the frame is cleared to opaque black and the camera clears its
        // own part afterwards.
        const bool merged = first && first->clear == Camera::Clear::Color && first->viewport.x <= 0.0f &&
                            first->viewport.y <= 0.0f && first->viewport.x + first->viewport.z >= 1.0f &&
                            first->viewport.y + first->viewport.w >= 1.0f;
        glm::vec4 bg = merged ? first->background : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        ++stats_.clears;
        depthDirty_ = false;
        depthClearPending_ = false;
        return merged;
    }

    // Clears the current camera's viewport only; masks leave the stencil at zero, so it never
    // needs clearing again within a frame.
    void ClearViewport(GLbitfield buffers) {
        // glClear ignores the viewport, so a partial one needs the scissor box to protect the rest
        // of the screen. A viewport covering everything is cleared without it.
        const bool whole =
            viewport_[0] <= 0 && viewport_[1] <= 0 && viewport_[2] >= width_ && viewport_[3] >= height_;
        if (!whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        }
        glDepthMask(GL_TRUE);
        glClear(buffers);
        if (!whole) glDisable(GL_SCISSOR_TEST);
        ++stats_.clears;
    }

    // Before a camera's first draw that tests depth: a depth-clearing camera clears only when
    // an earlier camera left depth behind.
    void UseDepth() {
        // The request is spent whether or not a clear was needed, and depth counts as dirty from
        // here on, so a later depth-clearing camera that draws meshes does clear.
        if (depthClearPending_ && depthDirty_) ClearViewport(GL_DEPTH_BUFFER_BIT);
        depthClearPending_ = false;
        depthDirty_ = true;
    }

    // Makes the offscreen framebuffer match the screen size, rebuilding it only when the size
    // changes. The stencil bits in the depth buffer are required by the masks. It leaves the new
    // framebuffer bound.
    void EnsureTarget(int w, int h) {
        if (fbo_ && w == fboWidth_ && h == fboHeight_) return;
        if (fbo_) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colorRb_);
            glDeleteRenderbuffers(1, &depthRb_);
        }
        fboWidth_ = w;
        fboHeight_ = h;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Logf(LogLevel::Error, kTag, "offscreen target {}x{} is incomplete", w, h);
        }
    }

    // Creates an RGBA texture from tightly packed rows, with linear filtering and no mipmaps. It
    // replaces the binding of unit 0, which is harmless to a pending UI batch because Flush binds
    // the batch's texture again.
    GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool repeat) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glActiveTexture(GL_TEXTURE0);  // unit 1 keeps the glyph atlas
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return t;
    }

    // Pictures are loaded on first use and cached by path. An unreadable one is cached as the
    // white texture, so the warning is logged once and the file is not tried again in each frame.
    GLuint TextureForFile(const std::filesystem::path& file, bool repeat) {
        std::string key = file.string();
        if (auto it = textures_.find(key); it != textures_.end()) return it->second;
        GLuint t = white_;
        if (auto image = ReadPng(file)) {
            t = MakeTexture(image->width, image->height, image->rgba.data(), repeat);
        } else {
            Logf(LogLevel::Warning, kTag, "cannot read picture {}", key);
        }
        textures_[key] = t;
        return t;
    }

    // Has its own cache, keyed by the resource path, so the search for a file runs once per name,
    // whether it succeeds or not. An empty path means an untextured material and yields white.
    GLuint TextureForResource(const std::string& resourcePath) {
        if (resourcePath.empty()) return white_;
        if (auto it = resourceTextures_.find(resourcePath); it != resourceTextures_.end()) return it->second;
        GLuint t = white_;
        if (auto file = FindResource(resourcePath, {".png", ""})) {
            t = TextureForFile(*file, true);
        } else {
            Logf(LogLevel::Warning, kTag, "texture not found: {}", resourcePath);
        }
        resourceTextures_[resourcePath] = t;
        return t;
    }

    // Sends the whole atlas when its revision differs from the uploaded one. Quads queued earlier
    // were laid out for the old contents, so during a batch the caller has to flush first, as
    // AddText does. Unit 1 is left active.
    void UploadGlyphs() {
        GlyphAtlasImage atlas = GlyphAtlas();
        if (atlas.revision == glyphRevision_) return;
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        // Atlas rows are one byte per pixel, so their length need not be a multiple of four, which
        // GL's default alignment assumes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels);
        glyphRevision_ = atlas.revision;
    }

    // ---------------------------------------------------------------- collection

    void Collect(Node* node, bool underCanvas) {
        // An inactive node hides its whole subtree, so the walk stops here.
        if (!node->ActiveSelf()) return;
        // Only root canvases are listed; nested ones are reached when DrawTree walks their root.
        // Cameras and mesh renderers are collected below a canvas as well, unlike particles and
        // strips.
        for (const auto& c : node->Components()) {
            if (!c->Enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) renderers_.push_back(mr);
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                if (canvas->IsRootCanvas()) canvases_.push_back(canvas);
                underCanvas = true;
            }
            // Effects under a canvas are drawn with the canvas, in hierarchy order.
            if (underCanvas) continue;
            if (auto* ps = dynamic_cast<fx::ParticleSystem*>(c.get())) particleSystems_.push_back(ps);
            if (dynamic_cast<fx::LineRenderer*>(c.get()) || dynamic_cast<fx::TrailRenderer*>(c.get()))
                strips_.push_back(c.get());
        }
        for (const auto& child : node->Children()) Collect(child.get(), underCanvas);
    }

    // Builds and uploads a mesh the first time its key is seen, then shares it between all
    // renderers with that key. The returned reference stays valid, because elements of an
    // unordered_map do not move when others are added.
    const GpuMesh& MeshFor(const MeshRenderer& r) {
        const std::string& key = r.MeshKey();
        auto it = meshes_.find(key);
        if (it != meshes_.end()) return it->second;
        MeshData data = BuildPrimitive(r.mesh);
        GpuMesh g;
        g.count = static_cast<GLsizei>(data.indices.size());
        // The sphere around the bounding box: a cube from -0.5 to 0.5 gets its centre at the
        // origin and a radius of half its diagonal, about 0.87.
        g.center = (data.boundsMin + data.boundsMax) * 0.5f;
        g.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Attributes 3 to 6 are the columns of the model matrix and 7 is the colour; the divisor
        // makes them advance once per instance instead of once per vertex. Their pointers are left
        // to DrawItems, which sets them for each batch.
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindVertexArray(0);
        return meshes_.emplace(key, g).first->second;
    }

    // ---------------------------------------------------------------- meshes

    void DrawMeshes(const Camera& cam, const glm::mat4& viewProj) {
        // Culls the collected renderers for this camera, splits them by blending, sorts each group
        // and draws opaque before blended, with the world effects last. Depth testing and blending
        // set up here also serve DrawEffects.
        std::vector<MeshItem> opaque, blended;
        glm::mat4 view = cam.View();
        for (MeshRenderer* r : renderers_) {
            Node* node = r->GetNode();
            int layer = node->Layer();
            if (layer == kLayerHideUI || !cam.Draws(layer) || !node->ActiveInHierarchy() || !r->material)
                continue;
            const GpuMesh& mesh = MeshFor(*r);
            const glm::mat4& m = node->LocalToWorld();
            glm::vec3 c = glm::vec3(m * glm::vec4(mesh.center, 1.0f));
            // The largest axis scale keeps the sphere around the mesh under uneven scaling: a
            // radius of 0.5 with scales 1, 3 and 2 becomes 1.5.
            float s = std::max(
                {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
            if (!ExtractVisible(viewProj, c, mesh.radius * s)) continue;
            GLuint tex = r->textureOverride ? TextureForResource(*r->textureOverride)
                                            : TextureForResource(r->material->texture);
            MeshItem item{&mesh,
                          r->material.get(),
                          tex,
                          {m, r->colorOverride.value_or(r->material->color)},
                          (view * glm::vec4(c, 1.0f)).z};
            (r->material->blend == Blend::Opaque ? opaque : blended).push_back(item);
            ++stats_.meshRenderers;
        }
        // The depth buffer settles what hides what among opaque meshes, so within a render queue
        // the order is free to put equal mesh, material and texture side by side, which DrawItems
        // needs to merge them. The pointer comparisons serve grouping only and carry no other
        // meaning.
        std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.material != b.material) return a.material < b.material;
            return a.texture < b.texture;
        });
        // Blending depends on order, so within a queue the farthest goes first. Only neighbours
        // that happen to match are merged, and equal depths keep their hierarchy order.
        std::stable_sort(blended.begin(), blended.end(), [](const MeshItem& a, const MeshItem& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.depth > b.depth;
        });
        // Leaving before UseDepth means that a camera with nothing to test against depth neither
        // triggers the pending clear nor marks depth as dirty.
        if (opaque.empty() && blended.empty() && !HasWorldEffects()) return;
        UseDepth();
        glUseProgram(meshProgram_);
        glUniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, &viewProj[0][0]);
        glm::vec3 light = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
        glUniform3fv(uMeshLight_, 1, &light[0]);
        glEnable(GL_DEPTH_TEST);
        // Accepting equal depth lets a surface drawn later at exactly the same depth appear over
        // the earlier one.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        DrawItems(opaque);
        glEnable(GL_BLEND);
        // Blended surfaces are still hidden by opaque ones, but write no depth themselves;
        // otherwise a transparent surface could cut out others drawn after it.
        glDepthMask(GL_FALSE);
        DrawItems(blended);
        DrawEffects(cam, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    // Says whether any were collected at all; DrawEffects decides what this camera can see.
    bool HasWorldEffects() const { return !particleSystems_.empty() || !strips_.empty(); }

    // Uploads all instances at once, then issues one instanced draw for each run of neighbours
    // with the same mesh, material and texture. The items must therefore arrive sorted. The order
    // of the list is kept.
    void DrawItems(const std::vector<MeshItem>& items) {
        if (items.empty()) return;
        instances_.clear();
        for (const auto& it : items) instances_.push_back(it.instance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                     instances_.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < items.size();) {
            // Finds the end of the run: for items A, A, B the first pass draws instances 0 and 1,
            // the second draws instance 2.
            size_t j = i + 1;
            while (j < items.size() && items[j].mesh == items[i].mesh &&
                   items[j].material == items[i].material && items[j].texture == items[i].texture) {
                ++j;
            }
            const MeshItem& first = items[i];
            const Material& mat = *first.material;
            if (mat.blend == Blend::Additive) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            } else {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glUniform1f(uMeshLit_, mat.shading == Shading::Lit ? 1.0f : 0.0f);
            glUniform4f(uMeshUv_, mat.mainTextureOffset.x, mat.mainTextureOffset.y, mat.mainTextureScale.x,
                        mat.mainTextureScale.y);
            glBindTexture(GL_TEXTURE_2D, first.texture);
            glBindVertexArray(first.mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // The instance pointers are moved to the start of the run, because the draw call
            // itself takes no first instance. In a list of A, A, B the run for B starts at byte 2
            // * 80 = 160.
            size_t base = i * sizeof(Instance);
            for (int k = 0; k < 4; ++k) {
                glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      BufferOffset(base + sizeof(glm::vec4) * static_cast<size_t>(k)));
            }
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  BufferOffset(base + offsetof(Instance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(j - i));
            ++stats_.drawCalls;
            // An index count of 36 drawn for 10 instances adds 36 / 3 * 10 = 120 triangles.
            stats_.triangles += first.mesh->count / 3 * static_cast<int>(j - i);
            i = j;
        }
        glBindVertexArray(0);
    }

    // ---------------------------------------------------------------- effects

    // The default particle: a white dot fading smoothly to its rim.
    GLuint MakeSoftDot() {
        constexpr int n = 64;
        std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Pixel centres are mapped to -1..1 on both axes, so the distance is 0 in the
                // middle and 1 at the rim; the corners lie beyond 1 and are clamped to
                // transparent.
                glm::vec2 d{(x + 0.5f) / n * 2.0f - 1.0f, (y + 0.5f) / n * 2.0f - 1.0f};
                float a = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
                // The smoothstep curve flattens the falloff at both ends: 0.25 becomes about
                // 0.156, stored as 40, and 0.5 stays 0.5, stored as 128. Only alpha varies; the
                // colour stays white, so filtering brings no dark edge.
                a = a * a * (3.0f - 2.0f * a);
                px[(static_cast<size_t>(y) * n + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        }
        return MakeTexture(n, n, px.data(), false);
    }

    // Takes the camera's position and axes, so billboards and ribbons can be turned towards it.
    // The state type is a template parameter because UiState is declared further down in the
    // class, and a signature here cannot name it yet.
    template <typename S>
    static void FaceCamera(const Camera& cam, S& st) {
        Node* n = cam.GetNode();
        st.view = {n->Position(), n->Forward(), cam.projection == Camera::Projection::Orthographic};
        st.right = n->Right();
        st.up = n->Up();
    }

    // A particle without a picture gets the soft dot, whereas a line or trail without one gets
    // plain white and so shows its full width.
    GLuint ParticleTexture(const Material* m) {
        return m && !m->texture.empty() ? TextureForResource(m->texture) : particleDot_;
    }
    GLuint StripTexture(const Material* m) {
        return m && !m->texture.empty() ? TextureForResource(m->texture) : white_;
    }
    static bool Additive(const Material* m) { return m && m->blend == Blend::Additive; }

    // For points already in world space, unlike Vertex, which applies a node's matrix.
    void PushVertex(glm::vec3 p, glm::vec2 uv, glm::vec4 color) {
        UiVertex v;
        v.pos = p;
        v.uv = uv;
        Pack(color, v.color);
        v.mode = static_cast<float>(UiMode::Sprite);
        uiVertices_.push_back(v);
    }

    // Billboards facing the viewer, turned by each particle's rotation.
    template <typename S>
    void AddParticles(const fx::ParticleSystem& ps, const S& st) {
        // Particles simulated in local space follow the node, so position and size go through its
        // matrix; those in world space are used as they are.
        const glm::mat4& m = ps.GetNode()->LocalToWorld();
        bool local = ps.simulationSpace == fx::SimulationSpace::Local;
        float scale = local ? MeanScale(m) : 1.0f;
        glm::vec4 tint = ps.material ? ps.material->color : glm::vec4(1.0f);
        for (const fx::Particle& p : ps.Particles()) {
            glm::vec4 color = ps.ColorOf(p) * tint;
            float h = ps.SizeOf(p) * scale * 0.5f;
            if (h <= 0.0f || color.a <= 0.0f) continue;
            glm::vec3 c = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
            // The camera's right and up axes are turned in the screen plane and scaled to half the
            // size. At 90 degrees `rx` points along up and `uy` along minus right, so the quad
            // turns anticlockwise as the viewer sees it.
            float r = glm::radians(p.rotation);
            float cs = std::cos(r), sn = std::sin(r);
            glm::vec3 rx = (st.right * cs + st.up * sn) * h;
            glm::vec3 uy = (st.up * cs - st.right * sn) * h;
            auto base = static_cast<uint32_t>(uiVertices_.size());
            // Lower corners get v = 1, because picture rows run downwards while up on screen is
            // positive.
            PushVertex(c - rx - uy, {0.0f, 1.0f}, color);
            PushVertex(c + rx - uy, {1.0f, 1.0f}, color);
            PushVertex(c + rx + uy, {1.0f, 0.0f}, color);
            PushVertex(c - rx + uy, {0.0f, 0.0f}, color);
            uiIndices_.insert(uiIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            ++stats_.particles;
        }
    }

    // The ribbon of a line or trail; false when it has nothing to draw.
    static bool StripPoints(const Component* c, std::vector<fx::StripPoint>& out, const Material*& material) {
        // Sets `material` only for a line or a trail, and it may be null. At least two points are
        // needed to form one segment.
        if (auto* line = dynamic_cast<const fx::LineRenderer*>(c)) {
            line->BuildPoints(out);
            material = line->material.get();
        } else if (auto* trail = dynamic_cast<const fx::TrailRenderer*>(c)) {
            trail->BuildPoints(out);
            material = trail->material.get();
        } else {
            out.clear();
        }
        return out.size() >= 2;
    }

    // Appends the ribbon to the current batch, which must already have the right texture and
    // blending selected.
    template <typename S>
    void AddStrip(const std::vector<fx::StripPoint>& points, const Material* material, const S& st) {
        stripVertices_.clear();
        fx::BuildStrip(points, st.view, stripVertices_);
        glm::vec2 tiling = material ? material->mainTextureScale : glm::vec2(1.0f);
        glm::vec2 offset = material ? material->mainTextureOffset : glm::vec2(0.0f);
        glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
        auto base = static_cast<uint32_t>(uiVertices_.size());
        for (const auto& v : stripVertices_) PushVertex(v.position, v.uv * tiling + offset, v.color * tint);
        // The indices count on two vertices for each point, one on either side. Three points give
        // six vertices and two segments; the second uses vertices 2 to 5 as triangles 2, 3, 5 and
        // 2, 5, 4.
        for (uint32_t i = 0; i + 1 < points.size(); ++i) {
            uint32_t a = base + 2 * i;
            uiIndices_.insert(uiIndices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
        ++stats_.strips;
    }

    // Particles, lines and trails outside canvases, after the meshes, back to front.
    void DrawEffects(const Camera& cam, const glm::mat4& viewProj) {
        struct FxItem {
            const fx::ParticleSystem* particles;
            size_t strip;
            const Material* material;
            GLuint texture;
            bool additive;
            float depth;
        };
        // Gathers what this camera sees into one list, so particles and ribbons sort against each
        // other, then draws it through the UI batch. It runs inside DrawMeshes and depends on the
        // state set there: blending and depth test on, depth writes off.
        std::vector<FxItem> items;
        glm::mat4 view = cam.View();
        auto visible = [&](const Node* node) {
            int layer = node->Layer();
            return layer != kLayerHideUI && cam.Draws(layer) && node->ActiveInHierarchy();
        };
        for (const fx::ParticleSystem* ps : particleSystems_) {
            const Node* node = ps->GetNode();
            if (ps->ParticleCount() == 0 || !visible(node)) continue;
            glm::vec3 c = (ps->BoundsMin() + ps->BoundsMax()) * 0.5f;
            float r = glm::length(ps->BoundsMax() - ps->BoundsMin()) * 0.5f;
            // Bounds of a local simulation are in the node's space and have to be moved into the
            // world before culling; the largest axis scale keeps the radius big enough.
            if (ps->simulationSpace == fx::SimulationSpace::Local) {
                const glm::mat4& m = node->LocalToWorld();
                c = glm::vec3(m * glm::vec4(c, 1.0f));
                r *= std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                               glm::length(glm::vec3(m[2]))});
            }
            if (!ExtractVisible(viewProj, c, r)) continue;
            const Material* mat = ps->material.get();
            items.push_back({ps, 0, mat, ParticleTexture(mat), Additive(mat), (view * glm::vec4(c, 1.0f)).z});
        }
        size_t strips = 0;
        for (const Component* s : strips_) {
            if (!visible(s->GetNode())) continue;
            // Each visible strip keeps its points in a slot of its own until the sorted list is
            // drawn. The slots stay allocated between frames, and one filled by a strip that is
            // then culled is simply overwritten by the next.
            if (stripCache_.size() <= strips) stripCache_.resize(strips + 1);
            const Material* mat = nullptr;
            if (!StripPoints(s, stripCache_[strips], mat)) continue;
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (const auto& p : stripCache_[strips]) {
                lo = glm::min(lo, p.position);
                hi = glm::max(hi, p.position);
            }
            glm::vec3 c = (lo + hi) * 0.5f;
            // The box encloses only the points, not the width of the ribbon, so one unit is added
            // to the radius to keep strips at the edge of the view.
            if (!ExtractVisible(viewProj, c, glm::length(hi - lo) * 0.5f + 1.0f)) continue;
            items.push_back(
                {nullptr, strips, mat, StripTexture(mat), Additive(mat), (view * glm::vec4(c, 1.0f)).z});
            ++strips;
        }
        if (items.empty()) return;
        std::stable_sort(items.begin(), items.end(), [](const FxItem& a, const FxItem& b) {
            // An effect without a material sorts as queue 0.
            int qa = a.material ? a.material->renderQueue : 0, qb = b.material ? b.material->renderQueue : 0;
            if (qa != qb) return qa < qb;
            return a.depth > b.depth;
        });
        UiState st{viewProj, cam.cullingMask, 1.0f, 0};
        FaceCamera(cam, st);
        glUseProgram(uiProgram_);
        glUniformMatrix4fv(uUiViewProj_, 1, GL_FALSE, &viewProj[0][0]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        // Zero matches no texture, so the first item always selects its own texture and blending.
        batchTexture_ = 0;
        bool additive = false;
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const FxItem& it : items) {
            if (it.texture != batchTexture_ || it.additive != additive) {
                // The pending geometry has to go out under the old texture and blend function
                // before either changes.
                Flush(st);
                batchTexture_ = it.texture;
                additive = it.additive;
                glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
            if (it.particles) {
                AddParticles(*it.particles, st);
            } else {
                AddStrip(stripCache_[it.strip], it.material, st);
            }
        }
        Flush(st);
        // Flush does not touch the blend function, so normal blending is restored for whatever
        // draws next.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        batchTexture_ = 0;
    }

    // A canvas node's own effects, in its place in the hierarchy.
    template <typename S>
    void AddCanvasEffects(Node& node, S& st) {
        // Additive effects are fenced by a flush on each side, because the blend function applies
        // to a whole draw call. Others go through Use and can share a batch with the neighbouring
        // images and text.
        auto draw = [&](GLuint texture, bool additive, auto&& add) {
            if (additive) {
                Flush(st);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                batchTexture_ = texture;
                add();
                Flush(st);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                Use(texture, true, st);
                add();
            }
        };
        for (const auto& c : node.Components()) {
            if (!c->Enabled()) continue;
            if (auto* ps = dynamic_cast<fx::ParticleSystem*>(c.get())) {
                if (ps->ParticleCount() == 0) continue;
                const Material* mat = ps->material.get();
                draw(ParticleTexture(mat), Additive(mat), [&] { AddParticles(*ps, st); });
            } else if (dynamic_cast<fx::LineRenderer*>(c.get()) ||
                       dynamic_cast<fx::TrailRenderer*>(c.get())) {
                // A single slot is enough here, since the points are turned into vertices before
                // the next component is looked at. DrawEffects has already finished with the cache
                // for this camera.
                if (stripCache_.empty()) stripCache_.resize(1);
                const Material* mat = nullptr;
                if (!StripPoints(c.get(), stripCache_[0], mat)) continue;
                draw(StripTexture(mat), Additive(mat), [&] { AddStrip(stripCache_[0], mat, st); });
            }
        }
    }

    // ---------------------------------------------------------------- interface

    struct UiState {
        // Passed down the canvas walk. `mask` holds the layers to draw, `pixelScale` is handed to
        // the text layout, and `stencil` is the number of masks currently open, which is also the
        // stencil value that pixels must hold to be drawn.
        glm::mat4 viewProj;
        uint32_t mask;
        float pixelScale;
        int stencil = 0;
        // How billboards and ribbons face the viewer.
        fx::StripView view{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
    };

    // Sets all GL state the canvas needs, because meshes, effects or another canvas may have drawn
    // before it. The depth test is off, so hierarchy order alone decides what covers what.
    void DrawCanvas(Canvas& canvas, const glm::mat4& viewProj, uint32_t cullingMask) {
        Node* node = canvas.GetNode();
        UiState st{viewProj, cullingMask, canvas.ScaleFactor(), 0};
        // An overlay canvas has no camera and keeps the default axes, which face straight along z.
        if (Camera* cam = canvas.RenderCamera(); cam && cam->GetNode()) FaceCamera(*cam, st);
        glUseProgram(uiProgram_);
        glUniformMatrix4fv(uUiViewProj_, 1, GL_FALSE, &viewProj[0][0]);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        batchTexture_ = 0;
        maskableBatch_ = true;
        // Entering as root matters: a root canvas that overrides sorting would otherwise put
        // itself in the sorted list instead of being drawn.
        DrawTree(node, canvas.RootRect(), st, true);
        Flush(st);
        glDepthMask(GL_TRUE);
    }

    // Draws a node and its subtree in hierarchy order; nested sorted canvases after.
    void DrawTree(Node* node, const UiRect& rect, UiState& st, bool isRoot) {
        if (!node->ActiveSelf()) return;
        std::vector<std::pair<Canvas*, UiRect>> sorted;
        DrawNode(node, rect, st, sorted, isRoot);
        // A higher sorting order is drawn later and so ends on top. By now every mask opened in
        // the first walk has been closed, so these canvases are not clipped by masks above them in
        // the hierarchy.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first->sortingOrder < b.first->sortingOrder;
        });
        // Sorted canvases nested in sorted canvases join the list while it is walked.
        for (size_t i = 0; i < sorted.size(); ++i) {
            // Copied on purpose: DrawNode may append to `sorted`, and a reference into the vector
            // would dangle once it reallocates. The index loop is needed for the same reason.
            auto [c, r] = sorted[i];
            DrawNode(c->GetNode(), r, st, sorted, true);
        }
    }

    // Draws the node itself, then its children over it, all inside its mask if it has one.
    // `entering` is true only for the canvas a walk starts from, which must not be deferred again.
    void DrawNode(Node* node, const UiRect& rect, UiState& st,
                  std::vector<std::pair<Canvas*, UiRect>>& sorted, bool entering) {
        if (!node->ActiveSelf()) return;
        if (!entering) {
            if (auto* c = node->GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) {
                sorted.emplace_back(c, rect);
                return;
            }
        }
        // The layer decides about this node only; children on a visible layer are still drawn. A
        // mask on a node that is not drawn does not clip.
        bool drawn = node->Layer() != kLayerHideUI && (st.mask & LayerBit(node->Layer()));
        Mask* mask = node->GetComponent<Mask>();
        if (mask && !mask->Enabled()) mask = nullptr;
        auto* image = node->GetComponent<Image>();
        if (image && !image->Enabled()) image = nullptr;
        if (mask && drawn) {
            PushMask(node, rect, image, st, mask->showMaskGraphic);
        } else if (drawn) {
            if (image) AddImage(*image, node->LocalToWorld(), rect, st);
        }
        if (drawn) {
            if (auto* text = node->GetComponent<Text>(); text && text->Enabled())
                AddText(*text, node->LocalToWorld(), rect, st);
            AddCanvasEffects(*node, st);
        }
        // A child without a RectTransform takes over its parent's rectangle.
        for (const auto& child : node->Children()) {
            UiRect r = rect;
            if (auto* rt = child->GetComponent<RectTransform>()) r = rt->Rect();
            DrawNode(child.get(), r, st, sorted, false);
        }
        // The mask closes only after the whole subtree, with the same test as at its opening, so
        // the stencil count stays balanced.
        if (mask && drawn) PopMask(node, rect, image, st);
    }

    // Opens a mask by raising the stencil by one inside its shape, but only where the enclosing
    // masks already let pixels through. With one mask open, an inner shape turns 1 into 2, and
    // children are drawn where the value is 2: the overlap of both shapes.
    void PushMask(Node* node, const UiRect& rect, Image* image, UiState& st, bool show) {
        Flush(st);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        // The shape must still be drawn when its graphic is hidden, so only the colour writes are
        // turned off.
        if (!show) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        MaskShape(node, rect, image, st);
        // The shape is only queued until now; it has to be drawn before the stencil and colour
        // settings change again.
        Flush(st);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++st.stencil;
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
    }

    // Undoes PushMask by drawing the same shape again, invisibly, and lowering the stencil where
    // it was raised. Node, rectangle and image must be those of the push, or raised pixels would
    // remain and spoil later masks.
    void PopMask(Node* node, const UiRect& rect, Image* image, UiState& st) {
        Flush(st);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        MaskShape(node, rect, image, st);
        Flush(st);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        --st.stencil;
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
        if (st.stencil == 0) glDisable(GL_STENCIL_TEST);
    }

    // Works on a copy of the image, so the changes made for clipping do not reach the scene.
    // Without an image, a default one fills the rectangle. The `true` passed on skips the alpha
    // test and the graphics count.
    void MaskShape(Node* node, const UiRect& rect, Image* image, UiState& st) {
        if (image) {
            Image shape = *image;
            shape.color.a = 1.0f;  // a faded mask still clips
            shape.maskable = true;
            AddImage(shape, node->LocalToWorld(), rect, st, true);
        } else {
            Image plain;
            AddImage(plain, node->LocalToWorld(), rect, st, true);
        }
    }

    // Selects texture and mask behaviour for the geometry about to be added, and flushes when that
    // cannot join the batch. It must therefore be called before the vertices are pushed.
    void Use(GLuint texture, bool maskable, UiState& st) {
        // Solid boxes and glyphs do not sample the sprite texture, so they pass 0 and join any
        // batch. Sprite A, text, sprite A makes one draw; sprite A, text, sprite B makes two.
        if (texture == 0) texture = batchTexture_ ? batchTexture_ : white_;
        bool stateChange = st.stencil > 0 && maskable != maskableBatch_;
        if ((texture != batchTexture_ && batchTexture_ != 0) || stateChange) Flush(st);
        batchTexture_ = texture;
        // Compared again because Flush may have reset `maskableBatch_` to true. Graphics that
        // ignore masks are drawn with the stencil test off, and the test returns with the next
        // maskable one.
        if (st.stencil > 0 && maskable != maskableBatch_) {
            if (maskable) {
                glEnable(GL_STENCIL_TEST);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
        }
        maskableBatch_ = maskable;
    }

    // Uploads and draws the batch with the current state, then empties it; an empty batch changes
    // nothing. `batchTexture_` is kept, so drawing can go on with the same texture.
    void Flush(UiState& st) {
        if (uiIndices_.empty()) return;
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                     uiVertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndices_.size() * sizeof(uint32_t)),
                     uiIndices_.data(), GL_STREAM_DRAW);
        // Both units are bound again each time, because texture loading and glyph uploads in
        // between change the bindings.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : white_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uiIndices_.size()), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(uiIndices_.size() / 3);
        uiVertices_.clear();
        uiIndices_.clear();
        // A batch that ignored masks had turned the test off; it is turned on again so that the
        // state matches the reset flag.
        if (st.stencil > 0 && !maskableBatch_) glEnable(GL_STENCIL_TEST);
        maskableBatch_ = true;
    }

    // Clamps before scaling, since a tint above 1 would otherwise wrap around in a byte. For
    // example 0.5 becomes 127.5 and is stored as 128.
    static void Pack(glm::vec4 c, uint8_t out[4]) {
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }

    void Vertex(const glm::mat4& m, glm::vec2 p, glm::vec2 uv, glm::vec4 color, UiMode mode) {
        UiVertex v;
        v.pos = glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
        v.uv = uv;
        Pack(color, v.color);
        v.mode = static_cast<float>(mode);
        uiVertices_.push_back(v);
    }

    // `p0` is the lower left corner and `p1` the upper right, with `uv0` and `uv1` belonging to
    // them. Indices count from the current end of the batch, so quads can be appended in any
    // number.
    void Quad(const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color,
              UiMode mode) {
        auto base = static_cast<uint32_t>(uiVertices_.size());
        Vertex(m, p0, uv0, color, mode);
        Vertex(m, {p1.x, p0.y}, {uv1.x, uv0.y}, color, mode);
        Vertex(m, p1, uv1, color, mode);
        Vertex(m, {p0.x, p1.y}, {uv0.x, uv1.y}, color, mode);
        uiIndices_.insert(uiIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void AddImage(const Image& img, const glm::mat4& m, const UiRect& rect, UiState& st,
                  bool forMask = false) {
        // A fully transparent image is skipped, but as a mask shape it still has to be drawn,
        // because the stencil depends on its outline and not on its colour.
        if (!forMask && img.color.a <= 0.0f) return;
        if (rect.width <= 0.0f || rect.height <= 0.0f) return;
        if (!forMask) ++stats_.graphics;
        const Sprite* sprite = img.sprite.get();
        GLuint tex = sprite && sprite->texture ? TextureForFile(sprite->texture->file, false) : 0;
        UiMode mode = sprite ? UiMode::Sprite : UiMode::Solid;
        Use(tex, img.maskable, st);
        // uv0 lower-left, uv1 upper-right of the sprite (the picture's rows run downwards).
        glm::vec4 suv = sprite ? sprite->Uv() : glm::vec4(0, 0, 1, 1);
        // The v values are swapped so that the sprite's bottom row lands on the lower edge: for a
        // full picture, 0, 0, 1, 1 gives `uvLo` (0, 1) and `uvHi` (1, 0).
        glm::vec2 uvLo{suv.x, suv.w}, uvHi{suv.z, suv.y};
        glm::vec2 p0 = rect.Min(), p1 = rect.Max();
        // Fits the largest rectangle of the sprite's proportions and centres it. A square sprite
        // in 200x100 gets 100x100 with 50 units free on either side. Sliced images are excluded
        // because their borders already absorb the stretching.
        if (img.preserveAspect && sprite && sprite->rect.w > 0 && img.type != Image::Type::Sliced) {
            float aspect = sprite->rect.z / sprite->rect.w;
            glm::vec2 size = rect.Size();
            glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                     : glm::vec2(size.x, size.x / aspect);
            glm::vec2 c = rect.Center();
            p0 = c - fit * 0.5f;
            p1 = c + fit * 0.5f;
        }
        glm::vec4 color = img.color;
        if (img.type == Image::Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
            AddSliced(*sprite, m, p0, p1, uvLo, uvHi, color, mode);
        } else if (img.type == Image::Type::Filled) {
            AddFilled(img, m, p0, p1, uvLo, uvHi, color, mode);
        } else {
            Quad(m, p0, p1, uvLo, uvHi, color, mode);
        }
    }

    // Cuts the sprite into a 3x3 grid: corners keep their size, edges stretch along one axis and
    // the centre along both.
    void AddSliced(const Sprite& s, const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvLo,
                   glm::vec2 uvHi, glm::vec4 color, UiMode mode) {
        // Borders in sprite pixels = canvas units; shrunk when the rectangle is smaller.
        glm::vec2 size = p1 - p0;
        float bl = s.border.x, bb = s.border.y, br = s.border.z, bt = s.border.w;
        // Opposite borders that do not fit are shrunk together: two of 20 in a width of 30 are
        // scaled by 0.75 to 15 each, leaving the middle column empty.
        float sx = bl + br > size.x ? size.x / (bl + br) : 1.0f;
        float sy = bb + bt > size.y ? size.y / (bb + bt) : 1.0f;
        float xs[4] = {p0.x, p0.x + bl * sx, p1.x - br * sx, p1.x};
        float ys[4] = {p0.y, p0.y + bb * sy, p1.y - bt * sy, p1.y};
        // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole
        // picture. The step in v is negative: with 100 rows over the full picture it is -0.01, and
        // a bottom border of 10 cuts at 0.9.
        glm::vec2 uvPerPx = (uvHi - uvLo) / glm::max(s.Size(), glm::vec2(1.0f));
        float us[4] = {uvLo.x, uvLo.x + bl * uvPerPx.x, uvHi.x - br * uvPerPx.x, uvHi.x};
        float vs[4] = {uvLo.y, uvLo.y + bb * uvPerPx.y, uvHi.y - bt * uvPerPx.y, uvHi.y};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Skips cells without area, such as those of a zero border or an emptied middle.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                Quad(m, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, color,
                     mode);
            }
        }
    }

    void AddFilled(const Image& img, const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvLo,
                   glm::vec2 uvHi, glm::vec4 color, UiMode mode) {
        float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        // Maps a point of the rectangle to its place in the sprite, so a partial fill crops the
        // picture instead of squeezing it. The lower bound avoids a division by zero.
        auto lerpUv = [&](glm::vec2 p) {
            return uvLo + (p - p0) / glm::max(p1 - p0, glm::vec2(1e-6f)) * (uvHi - uvLo);
        };
        if (img.fillMethod == Image::FillMethod::Horizontal ||
            img.fillMethod == Image::FillMethod::Vertical) {
            int axis = img.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
            glm::vec2 a = p0, b = p1;
            // For x from 0 to 200 and a fill of 0.25 the length is 50: origin 0 covers 0 to 50,
            // any other origin covers 150 to 200.
            float len = (p1[axis] - p0[axis]) * f;
            if (img.fillOrigin == 0) {
                b[axis] = p0[axis] + len;
            } else {
                a[axis] = p1[axis] - len;
            }
            Quad(m, a, b, lerpUv(a), lerpUv(b), color, mode);
            return;
        }
        // Radial: a fan from the centre, swept from the origin side.
        constexpr float kPi = 3.14159265358979f;
        // The starting side by origin: 0 bottom, 1 right, 2 top, 3 left; values outside this range
        // are clamped.
        float start = std::array<float, 4>{-kPi / 2, 0.0f, kPi / 2,
                                           kPi}[static_cast<size_t>(std::clamp(img.fillOrigin, 0, 3))];
        float dir = img.fillClockwise ? -1.0f : 1.0f;
        float sweep = f * 2.0f * kPi;
        glm::vec2 c = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
        // Stretches the direction until it meets the edge of a unit square, then scales it by the
        // half size. An angle of 45 degrees thus hits the corner whatever the rectangle's
        // proportions.
        auto edge = [&](float a) {
            glm::vec2 d(std::cos(a), std::sin(a));
            float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
            return c + d * t * half;
        };
        // The fan needs a point at its start, its end and every corner it passes; without the
        // corners, straight chords would cut them off.
        std::vector<float> angles{0.0f};
        for (int k = 0; k < 8; ++k) {
            // Corners lie at odd multiples of 45 degrees from the axes.
            float corner = std::fmod(((2 * k + 1) * kPi / 4 - start) * dir + 8 * kPi, 2 * kPi);
            // Measured from the start in sweep direction. From the top, clockwise, with a fill of
            // 0.25, the start is 90 degrees and the sweep 90: the corner at 45 lies 45 into the
            // sweep and is kept, the one at 135 lies at 315 and is not.
            if (corner > 0.0f && corner < sweep) angles.push_back(corner);
        }
        angles.push_back(sweep);
        std::sort(angles.begin(), angles.end());
        angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
        auto base = static_cast<uint32_t>(uiVertices_.size());
        Vertex(m, c, lerpUv(c), color, mode);
        for (float a : angles) {
            glm::vec2 p = edge(start + dir * a);
            Vertex(m, p, lerpUv(p), color, mode);
        }
        // The centre is vertex `base` and the edge points follow it. Three angles give the
        // triangles 0, 1, 2 and 0, 2, 3, one fewer than there are angles.
        for (uint32_t i = 1; i + 1 < angles.size() + 1; ++i)
            uiIndices_.insert(uiIndices_.end(), {base, base + i, base + i + 1});
    }

    // Adds one quad for each glyph of the laid out text, placed from the rectangle's lower left
    // corner.
    void AddText(const Text& text, const glm::mat4& m, const UiRect& rect, UiState& st) {
        if (text.text.empty() || text.color.a <= 0.0f) return;
        ++stats_.graphics;
        float scale = st.pixelScale;
        const TextLayout& layout = text.Layout(rect.Size(), scale);
        // Laying out text can put new glyphs into the atlas. Quads already queued are drawn with
        // the old atlas before the new one replaces it.
        if (GlyphAtlas().revision != glyphRevision_) {
            Flush(st);
            UploadGlyphs();
        }
        Use(0, text.maskable, st);
        glm::vec2 origin = rect.Min();
        for (const GlyphQuad& q : layout.quads) {
            // A glyph with a colour of its own keeps it, but still fades with the text's alpha.
            glm::vec4 color =
                q.ownColor ? glm::vec4(glm::vec3(q.color), q.color.a * text.color.a) : text.color;
            Quad(m, origin + q.p0, origin + q.p1, q.uv0, q.uv1, color, UiMode::Glyph);
        }
    }

    // Runs last in the frame with no camera, mask or depth, so these texts lie over everything
    // else. It sets up its own GL state, since any canvas may or may not have been drawn before.
    void DrawScreenTexts(const glm::mat4& pixels) {
        if (screenTexts_.empty()) return;
        UiState st{pixels, ~0u, 1.0f, 0};
        glUseProgram(uiProgram_);
        glUniformMatrix4fv(uUiViewProj_, 1, GL_FALSE, &pixels[0][0]);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphTexture_);
        batchTexture_ = 0;
        for (const auto& t : screenTexts_) {
            TextStyle style;
            style.fontSize = t.size;
            TextLayout layout = LayoutText(t.text, style, {t.rect.z, t.rect.w});
            UploadGlyphs();
            Use(0, true, st);
            // Turns the downward y of the request into the upward y of the projection: on a height
            // of 720, a text at y 10 with height 30 starts at 720 - 10 - 30 = 680.
            glm::vec2 origin{t.rect.x, static_cast<float>(height_) - t.rect.y - t.rect.w};
            for (const GlyphQuad& q : layout.quads) {
                Quad(glm::mat4(1.0f), origin + q.p0, origin + q.p1, q.uv0, q.uv1, t.color, UiMode::Glyph);
            }
        }
        Flush(st);
        screenTexts_.clear();
    }

    GLuint meshProgram_ = 0, uiProgram_ = 0;
    GLint uMeshViewProj_ = -1, uMeshUv_ = -1, uMeshLit_ = -1, uMeshLight_ = -1, uUiViewProj_ = -1;
    GLuint instanceVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint white_ = 0, glyphTexture_ = 0, particleDot_ = 0;
    std::vector<fx::ParticleSystem*> particleSystems_;
    std::vector<Component*> strips_;
    // Slots of ribbon points, reused between frames to save allocations.
    std::vector<std::vector<fx::StripPoint>> stripCache_;
    std::vector<fx::StripVertex> stripVertices_;
    // The atlas revision held by `glyphTexture_`.
    uint64_t glyphRevision_ = 0;
    RenderTarget target_;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    int width_ = 0, height_ = 0;
    std::array<GLint, 4> viewport_{};
    bool depthDirty_ = false;         // depth written since the last clear
    bool depthClearPending_ = false;  // the current camera asked for a clear of depth
    std::vector<Canvas*> ownCanvases_;
    // These three caches fill on demand and keep their entries between frames; several keys may
    // share `white_` in the texture maps.
    std::unordered_map<std::string, GpuMesh> meshes_;
    std::unordered_map<std::string, GLuint> textures_;
    std::unordered_map<std::string, GLuint> resourceTextures_;
    // The collected lists hold borrowed pointers and are rebuilt by each Render.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Canvas*> canvases_;
    std::vector<Instance> instances_;
    // The pending batch: vertices and indices grow together and are emptied together by Flush.
    std::vector<UiVertex> uiVertices_;
    std::vector<uint32_t> uiIndices_;
    // Texture of the pending batch; 0 means none has been chosen yet, so the next one is taken
    // without a flush.
    GLuint batchTexture_ = 0;
    // Whether the pending batch obeys the open masks; it has an effect only while the stencil
    // count is above zero.
    bool maskableBatch_ = true;
    std::vector<ScreenText> screenTexts_;
    RenderStats stats_;
};

}  // namespace

// Returns null when the shaders do not build, with the reason in `error`. A GL context must be
// current already, because Init creates GL objects.
std::unique_ptr<Renderer> Renderer::Create(std::string* error, RenderTarget target) {
    auto r = std::make_unique<GlRenderer>(target);
    if (!r->Init(error)) return nullptr;
    return r;
}

Renderer* CurrentRenderer() { return gCurrent; }
void SetCurrentRenderer(Renderer* renderer) { gCurrent = renderer; }

}  // namespace platform
