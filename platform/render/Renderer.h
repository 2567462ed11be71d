#pragma once
// The frame's drawing: every camera in depth order draws the mesh renderers of its layers
// (opaque and additive ones instanced by look and mesh, transparent ones back to front), then the
// root canvases it owns (sprites and glyphs in hierarchy order, batched while the sprite
// texture stays the same; masks by stencil); overlay canvases and immediate-mode text come
// last. Particles, lines and trails are drawn after a camera's meshes, back to front (or,
// under a canvas, in hierarchy order with the canvas). The game draws straight into the
// window's back buffer with one clear; a picture of a size no window has is drawn into an
// offscreen target instead.

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "platform/assets/ImageFile.h"

namespace platform {

class SceneGraph;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshRenderers = 0;  // drawn after culling
    int graphics = 0;       // images and texts drawn
    int particles = 0;      // particle billboards drawn
    int strips = 0;         // line and trail ribbons drawn
    int cameras = 0;
    int clears = 0;    // glClear calls: one a frame unless a camera needs its own
    int pictures = 0;  // sprite atlases uploaded after the frame
};

enum class RenderTarget {
    Window,     // the current context's window, at the device screen size (the backend keeps
                // the two equal)
    Offscreen,  // a target of the device screen size, for pictures only
};

class Renderer {
  public:
    // Needs a current GL 3.3 core (or GLES 3.0) context; null with the reason on failure.
    static std::unique_ptr<Renderer> Create(std::string* error, RenderTarget target = RenderTarget::Window);
    virtual ~Renderer() = default;

    // Lays out and draws one frame of the scene at the device screen size.
    virtual void Render(SceneGraph& graph) = 0;
    // The last frame, top row first; for the window, call it before the backend presents.
    virtual bool ReadPixels(ImagePixels& out) = 0;
    virtual const RenderStats& Stats() const = 0;
    // Waits until the GPU has carried out every command given so far (benchmarks).
    virtual void Finish() = 0;

    // Text drawn over everything in the next frame only, in screen pixels from the top-left
    // corner (the frame-rate meter).
    virtual void DrawScreenText(const std::string& text, glm::vec4 rectTopLeft, glm::vec4 color,
                                float fontSize) = 0;
};

// The renderer of the running game, if one was made (the pass registered by the app).
Renderer* CurrentRenderer();
void SetCurrentRenderer(Renderer* renderer);

}  // namespace platform
