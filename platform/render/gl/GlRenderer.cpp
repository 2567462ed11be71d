// The GL renderer's frame: one clear, then every camera in depth order (its meshes and
// world effects, then the root canvases it owns), then overlay canvases and screen text.
// GL 3.3 core on the desktop; shaders in the GLES 3.0 dialect so the same sources serve
// phones. The passes live beside this file, one each.

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/core/FreedHeap.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/CanvasPass.h"
#include "platform/render/gl/EffectPass.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/StripPass.h"
#include "platform/render/gl/TextPass.h"
#include "platform/render/gl/UiBatch.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/UiLayout.h"

namespace platform::gl {
namespace {

// Stable and in place: the lists sorted here are short (cameras, root canvases), and
// std::stable_sort would take a scratch buffer every frame.
template <typename T, typename Less>
void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
    }
}

class GlRenderer final : public Renderer {
  public:
    explicit GlRenderer(RenderTarget target) : target_(target) {}

    bool Init(std::string* error) {
        canInvalidate_ = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 ||
                         epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
        textures_.Init();
        if (!meshes_.Init(error, textures_, stats_) || !batch_.Init(error, textures_, stats_)) return false;
        canvases_.Init(batch_, textures_, ribbons_, stats_);
        return true;
    }

    void Render(SceneGraph& graph) override {
        stats_ = {};
        ScreenSize screen = Screen();
        width_ = std::max(1, screen.width);
        height_ = std::max(1, screen.height);
        if (target_ == RenderTarget::Offscreen) EnsureTarget(width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_ == RenderTarget::Offscreen ? fbo_ : 0);
        // The driver frees in bursts (shaders compiled for a new screen, textures let go).
        if (textures_.BeginFrame() || ++framesSinceHeapReturn_ >= kFramesBetweenHeapReturns) {
            ReturnFreedHeap();
            framesSinceHeapReturn_ = 0;
        }
        textures_.UploadGlyphs();

        UpdateUiLayout(graph);
        cameras_.clear();
        renderers_.clear();
        rootCanvases_.clear();
        particleSystems_.clear();
        strips_.clear();
        for (const auto& root : graph.Roots()) Collect(root.get(), false);
        InsertionSort(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        const bool merged = ClearFrame();
        for (Camera* cam : cameras_) {
            ++stats_.cameras;
            glm::vec4 vp = cam->viewport;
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
                depthClearPending_ = true;  // cleared only if this camera tests depth at all
            }
            glm::mat4 viewProj = cam->ViewProjection();
            DrawWorld(*cam, viewProj);
            ownCanvases_.clear();
            for (Canvas* c : rootCanvases_) {
                if (c->RenderCamera() == cam) ownCanvases_.push_back(c);
            }
            InsertionSort(ownCanvases_,
                          [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
            for (Canvas* c : ownCanvases_) canvases_.Draw(*c, viewProj, cam->cullingMask);
            depthClearPending_ = false;
        }
        // Overlay canvases and screen text, in pixels.
        glViewport(0, 0, width_, height_);
        glm::mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(width_), 0.0f,
                                           static_cast<float>(height_), -1000.0f, 1000.0f);
        for (Canvas* c : rootCanvases_) {
            if (!c->RenderCamera()) canvases_.Draw(*c, pixels, ~LayerBit(kLayerHideUI));
        }
        screenTexts_.Draw(pixels, height_, batch_, textures_);
        DiscardDepthAndStencil();
        stats_.pictures = static_cast<int>(textures_.UploadedFiles());
    }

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
        for (int y = 0; y < height_; ++y) {
            std::memcpy(&out.rgba[static_cast<size_t>(y) * row],
                        &flipped[static_cast<size_t>(height_ - 1 - y) * row], row);
        }
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the screen is opaque
        return glGetError() == GL_NO_ERROR;
    }

    const RenderStats& Stats() const override { return stats_; }
    void Finish() override { glFinish(); }

    void DrawScreenText(const std::string& text, glm::vec4 rect, glm::vec4 color, float size) override {
        screenTexts_.Add(text, rect, color, size);
    }

  private:
    // ---------------------------------------------------------------- clears and targets

    // The frame's one clear of colour, depth and stencil: in the first camera's background when
    // it clears the whole screen (true then: that camera needs no clear of its own).
    bool ClearFrame() {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        const Camera* first = cameras_.empty() ? nullptr : cameras_.front();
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

    // Depth and stencil are of no use once the frame is drawn: a tiled GPU then need not
    // write them back to memory.
    void DiscardDepthAndStencil() {
        if (!canInvalidate_) return;
        if (target_ == RenderTarget::Offscreen) {
            const GLenum attachments[] = {GL_DEPTH_STENCIL_ATTACHMENT};
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, attachments);
        } else {
            const GLenum attachments[] = {GL_DEPTH, GL_STENCIL};
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
        }
    }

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
            Logf(LogLevel::Error, "render", "offscreen target {}x{} is incomplete", w, h);
        }
    }

    // ---------------------------------------------------------------- the scene

    void Collect(Node* node, bool underCanvas) {
        if (!node->ActiveSelf()) return;
        for (const auto& c : node->Components()) {
            if (!c->Enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) cameras_.push_back(cam);
            if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) renderers_.push_back(mr);
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                if (canvas->IsRootCanvas()) rootCanvases_.push_back(canvas);
                underCanvas = true;
            }
            // Effects under a canvas are drawn with the canvas, in hierarchy order.
            if (underCanvas) continue;
            if (auto* ps = dynamic_cast<fx::ParticleSystem*>(c.get())) particleSystems_.push_back(ps);
            if (IsStrip(c.get())) strips_.push_back(c.get());
        }
        for (const auto& child : node->Children()) Collect(child.get(), underCanvas);
    }

    // A camera's meshes and world effects, with depth.
    void DrawWorld(const Camera& cam, const glm::mat4& viewProj) {
        meshes_.Collect(cam, viewProj, renderers_);
        effects_.Collect(cam, viewProj, particleSystems_, strips_, textures_);
        if (meshes_.Empty() && effects_.Empty()) return;
        // A depth-clearing camera clears only when an earlier one left depth behind.
        if (depthClearPending_ && depthDirty_) ClearViewport(GL_DEPTH_BUFFER_BIT);
        depthClearPending_ = false;
        depthDirty_ = true;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        meshes_.DrawOpaque(viewProj);
        meshes_.DrawBlended();
        effects_.Draw(cam, viewProj, batch_, ribbons_, stats_);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    static constexpr int kFramesBetweenHeapReturns = 120;

    RenderTarget target_;
    int framesSinceHeapReturn_ = 0;
    bool canInvalidate_ = false;  // GLES 3.0, GL 4.3 or ARB_invalidate_subdata
    RenderStats stats_;
    TextureCache textures_;
    UiBatch batch_;
    MeshPass meshes_;
    EffectPass effects_;
    StripPass ribbons_;
    CanvasPass canvases_;
    ScreenTexts screenTexts_;

    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int fboWidth_ = 0, fboHeight_ = 0;
    int width_ = 0, height_ = 0;
    std::array<GLint, 4> viewport_{};
    bool depthDirty_ = false;         // depth written since the last clear
    bool depthClearPending_ = false;  // the current camera asked for a clear of depth

    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Canvas*> rootCanvases_;
    std::vector<Canvas*> ownCanvases_;
    std::vector<fx::ParticleSystem*> particleSystems_;
    std::vector<Component*> strips_;
};

}  // namespace
}  // namespace platform::gl

namespace platform {

std::unique_ptr<Renderer> Renderer::Create(std::string* error, RenderTarget target) {
    auto r = std::make_unique<gl::GlRenderer>(target);
    if (!r->Init(error)) return nullptr;
    return r;
}

}  // namespace platform
