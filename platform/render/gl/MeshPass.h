#pragma once
// The mesh pass of a camera: mesh renderers of its layers, culled against its frustum;
// opaque ones sorted by material and texture, transparent and additive ones back to front.
// Neighbours of one material and texture draw in one call: copies of one mesh instanced, and
// small meshes of several kinds (the parts of the hand and of the weapon) put into one
// vertex stream already in world space.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {
class Camera;
class MeshRenderer;
struct Material;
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
    struct Item {
        const GpuMesh* mesh;
        const Material* material;
        GLuint texture;
        Instance instance;
        float depth;
        uint32_t order;  // collection order: ties keep it, as a stable sort would
    };

    const GpuMesh& MeshFor(const MeshRenderer& r);
    void DrawItems(const std::vector<Item>& items);
    // Draws items [from, to) (one material and texture, meshes of more than one kind) as one
    // stream in world space; false when they are too many or too large for it.
    bool DrawMerged(const std::vector<Item>& items, size_t from, size_t to);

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
};

}  // namespace platform::gl
