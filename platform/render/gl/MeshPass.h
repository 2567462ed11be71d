#pragma once
// The mesh pass of a camera: mesh renderers of its layers, culled against its frustum. A
// draw call needs one look (texture, blend, lighting, texture placement); colours and
// placements ride with each copy, so materials that differ only in colour share calls.
// Opaque meshes are sorted by look and mesh; transparent ones back to front, except that
// additive ones between two transparent ones (or the ends) are sorted by look and mesh too:
// with depth writes off their sum is the same in any order. Within a look, copies of one mesh
// are instanced and small meshes seen once or twice (the parts of the hand and its weapon)
// go into one vertex stream already in world space.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {
class Camera;
class MeshRenderer;
}  // namespace platform

namespace platform::gl {

class TextureCache;

// Whether a sphere is at least partly inside the frustum of a view-projection matrix.
bool SphereVisible(const glm::mat4& viewProj, glm::vec3 centre, float radius);
// The largest scale of a model matrix's axes (bounding spheres grow by it).
float MaxScale(const glm::mat4& m);

class MeshPass {
  public:
    bool Init(std::string* error, TextureCache& textures, RenderStats& stats);

    // Picks and sorts what the camera sees of `renderers`.
    void Collect(const Camera& cam, const glm::mat4& viewProj, const std::vector<MeshRenderer*>& renderers);
    bool Empty() const { return opaque_.empty() && blended_.empty(); }
    // Draws the opaque meshes, then the blended ones (depth test on; depth written by opaque).
    void DrawOpaque(const glm::mat4& viewProj);
    void DrawBlended();

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        // Kept on the CPU for small meshes only, so that they can share one draw call.
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
    };
    struct BatchVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    // What one draw call shares.
    struct Look {
        GLuint texture = 0;
        Blend blend = Blend::Opaque;
        bool lit = false;
        glm::vec4 uv{0.0f};  // texture offset (xy) and scale (zw)

        bool operator==(const Look& o) const {
            return texture == o.texture && blend == o.blend && lit == o.lit && uv == o.uv;
        }
        // Any order that puts equal looks side by side.
        bool operator<(const Look& o) const;
    };
    struct Item {
        const GpuMesh* mesh;
        Look look;
        int queue;  // the material's render queue
        Instance instance;
        float depth;
        uint32_t order;  // collection order: ties keep it, as a stable sort would
    };
    struct Range {
        size_t from, to;
    };

    const GpuMesh& MeshFor(const MeshRenderer& r);
    void DrawItems(const std::vector<Item>& items);
    // Instanced copies of items[from, to), all of one mesh.
    void DrawInstanced(const std::vector<Item>& items, size_t from, size_t to);
    // Draws the items of `ranges` (one look) as one stream in world space; false when they
    // are too many or too large for it.
    bool DrawMerged(const std::vector<Item>& items, const std::vector<Range>& ranges);

    GLuint program_ = 0;
    GLint uViewProj_ = -1, uUv_ = -1, uLit_ = -1, uLight_ = -1;
    GLuint instanceVbo_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
    std::vector<BatchVertex> batchVertices_;
    std::vector<uint32_t> batchIndices_;
    TextureCache* textures_ = nullptr;
    RenderStats* stats_ = nullptr;
    std::unordered_map<std::string, GpuMesh> meshes_;
    std::vector<Item> opaque_, blended_;
    std::vector<Instance> instances_;
    std::vector<Range> ranges_;
};

}  // namespace platform::gl
