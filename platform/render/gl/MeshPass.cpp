/*
 * Draws the meshes a camera sees in few draw calls. After Init, a frame runs Collect, DrawOpaque
 * and DrawBlended in that order: Collect culls and sorts the renderers into two lists, and
 * DrawOpaque sets the camera and light uniforms that DrawBlended reuses. Both draws go through
 * DrawItems, which uploads the instance data once and splits the list into runs of equal look.
 * Each run is then drawn from the mesh's own buffers with instancing, or copied on the CPU into
 * one merged stream.
 */
#include "platform/render/gl/MeshPass.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlTextures.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace platform::gl {
namespace {

// A mesh this small is kept on the CPU and may share a draw call with other small meshes.
constexpr size_t kMergeableVertices = 2048;
// The most vertices one merged draw call writes each frame.
constexpr size_t kMergedVertices = 16384;
// From this many copies on, a mesh is instanced rather than written into a merged stream:
// the GPU places them, not the frame thread.
constexpr size_t kInstancedCopies = 4;

// Points attributes 0 to 2 at the position, normal and uv of the bound vertex buffer.
template <typename Vertex>
void PointAtPositionNormalUv() {
    // The bound vertex array records these pointers together with the buffer bound to
    // GL_ARRAY_BUFFER at the call, so both must be bound beforehand.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), BufferOffset(offsetof(Vertex, uv)));
}

}  // namespace

bool SphereVisible(const glm::mat4& vp, glm::vec3 c, float r) {
    // Planes from the combined matrix; a sphere wholly outside one plane is culled.
    glm::vec4 rows[4] = {
        glm::vec4(vp[0][0], vp[1][0], vp[2][0], vp[3][0]), glm::vec4(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
        glm::vec4(vp[0][2], vp[1][2], vp[2][2], vp[3][2]), glm::vec4(vp[0][3], vp[1][3], vp[2][3], vp[3][3])};
    for (int i = 0; i < 3; ++i) {
        for (float s : {1.0f, -1.0f}) {
            // A point is inside when -w <= x <= w, and likewise for y and z, so w + x and w - x
            // are the distances to two opposite planes. Adding or subtracting a row from the last
            // one gives those planes in world space.
            glm::vec4 plane = rows[3] + s * rows[i];
            float len = glm::length(glm::vec3(plane));
            if (len <= 0.0f) continue;
            // Dividing by the normal's length makes the distance comparable with the radius: at -3
            // a sphere of radius 2 is culled, at -1 it is kept. Passing all planes does not prove
            // that it is visible, only that no single plane excludes it.
            if ((glm::dot(glm::vec3(plane), c) + plane.w) / len < -r) return false;
        }
    }
    return true;
}

// The longest column is the largest axis scale. A mesh scaled by (1, 3, 2) has its bounding radius
// multiplied by 3, so the sphere still covers it.
float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Returns false with the log in `error` when the program does not link. The cache and the counters
// are kept as pointers, so they must outlive this pass.
bool MeshPass::Init(std::string* error, TextureCache& textures, RenderStats& stats) {
    textures_ = &textures;
    stats_ = &stats;
    program_ = LinkProgram(kMeshVs, kMeshFs, error);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uUv_ = glGetUniformLocation(program_, "uUvTransform");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uLight_ = glGetUniformLocation(program_, "uLightDir");
    // glUniform calls act on the program in use, so it has to be selected before the sampler is
    // tied to unit 0.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glGenBuffers(1, &batchIbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    // The index buffer binding belongs to the vertex array, so DrawMerged gets it back by binding
    // batchVao_ alone. The GL_ARRAY_BUFFER binding does not, and is made again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    PointAtPositionNormalUv<BatchVertex>();
    // The model matrix stays the identity (attributes 3 to 6 read their constant values); the
    // colour comes with each vertex.
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Builds and uploads a mesh the first time its key is seen; renderers with an equal key share the
// result. Collect stores the returned address in its items while further meshes may be added, so
// the container must keep its elements in place.
const MeshPass::GpuMesh& MeshPass::MeshFor(const MeshRenderer& r) {
    const std::string& key = r.MeshKey();
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshData data = BuildPrimitive(r.mesh);
    GpuMesh g;
    g.count = static_cast<GLsizei>(data.indices.size());
    g.center = (data.boundsMin + data.boundsMax) * 0.5f;
    // Half the diagonal of the bounding box, so the sphere encloses the whole box: a 2 x 2 x 2
    // cube gets about 1.73.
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
    // Larger meshes leave these copies empty, and DrawItems and DrawMerged read an empty vertex
    // list as "cannot be merged".
    if (data.vertices.size() <= kMergeableVertices) {
        g.vertices = data.vertices;
        g.indices = data.indices;
    }
    PointAtPositionNormalUv<MeshVertex>();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Attributes 3 to 6 hold the model matrix's columns and 7 the colour, each advancing once per
    // instance. Their pointers are left to DrawInstanced, because the offset changes with each
    // run.
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, g).first->second;
}

// Orders by texture, then blend, lighting and texture transform. Leaving a field out would let
// different looks interleave after sorting, and DrawItems would find shorter runs.
bool MeshPass::Look::operator<(const Look& o) const {
    if (texture != o.texture) return texture < o.texture;
    if (blend != o.blend) return blend < o.blend;
    if (lit != o.lit) return lit < o.lit;
    for (int k = 0; k < 4; ++k) {
        if (uv[k] != o.uv[k]) return uv[k] < o.uv[k];
    }
    return false;
}

// Rebuilds both lists for one camera. The items point to cached meshes and copy the matrix and
// colour, so later changes to a node do not reach the draw calls.
void MeshPass::Collect(const Camera& cam, const glm::mat4& viewProj,
                       const std::vector<MeshRenderer*>& renderers) {
    opaque_.clear();
    blended_.clear();
    glm::mat4 view = cam.View();
    uint32_t order = 0;
    for (MeshRenderer* r : renderers) {
        Node* node = r->GetNode();
        int layer = node->Layer();
        if (layer == kLayerHideUI || !cam.Draws(layer) || !node->ActiveInHierarchy() || !r->material)
            continue;
        const GpuMesh& mesh = MeshFor(*r);
        const glm::mat4& m = node->LocalToWorld();
        glm::vec3 c = glm::vec3(m * glm::vec4(mesh.center, 1.0f));
        // The centre is already in world space, so only the radius still needs the model's scale.
        if (!SphereVisible(viewProj, c, mesh.radius * MaxScale(m))) continue;
        const Material& mat = *r->material;
        // An override replaces the material's texture even when it is an empty string, which
        // ForResource turns into white.
        GLuint tex = textures_->ForResource(r->textureOverride ? *r->textureOverride : mat.texture);
        Look look{tex, mat.blend, mat.shading == Shading::Lit,
                  glm::vec4(mat.mainTextureOffset, mat.mainTextureScale)};
        Item item{&mesh,
                  look,
                  mat.renderQueue,
                  {m, r->colorOverride.value_or(mat.color)},
                  (view * glm::vec4(c, 1.0f)).z,
                  order++};
        (mat.blend == Blend::Opaque ? opaque_ : blended_).push_back(item);
        ++stats_->meshRenderers;
    }
    // std::sort works in place; std::stable_sort would take a scratch buffer every frame.
    auto byLookAndMesh = [](const Item& a, const Item& b) {
        // The queue comes first, as it fixes the drawing order. Look and mesh then bring together
        // what can share a call, and the collection order breaks ties, so the result does not
        // depend on how the sort treats equal items.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!(a.look == b.look)) return a.look < b.look;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.order < b.order;
    };
    std::sort(opaque_.begin(), opaque_.end(), byLookAndMesh);
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Larger view-space depth goes first, 12 before 5, which gives the back-to-front order
        // that DrawItems preserves for transparent runs.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Additive surfaces only add light: between two transparent ones they may go in any order,
    // so each stretch of them is grouped for instancing.
    for (size_t a = 0; a < blended_.size();) {
        size_t b = a + 1;
        // With transparent T and additive meshes A and B, the order T A B A T becomes T A A B T.
        // The stretch also ends where the queue changes, so queues stay in order.
        if (blended_[a].look.blend == Blend::Additive) {
            while (b < blended_.size() && blended_[b].look.blend == Blend::Additive &&
                   blended_[b].queue == blended_[a].queue) {
                ++b;
            }
            std::sort(blended_.begin() + static_cast<std::ptrdiff_t>(a),
                      blended_.begin() + static_cast<std::ptrdiff_t>(b), byLookAndMesh);
        }
        a = b;
    }
}

// The matrix and the light direction are stored in the program, so they still hold when
// DrawBlended runs. Calling that one first would use the previous camera's matrix.
void MeshPass::DrawOpaque(const glm::mat4& viewProj) {
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glm::vec3 light = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    glUniform3fv(uLight_, 1, &light[0]);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(opaque_);
}

void MeshPass::DrawBlended() {
    glUseProgram(program_);
    glEnable(GL_BLEND);
    // Blended surfaces must not write depth, or a nearer one drawn early could hide another behind
    // it. The mask is still off on return, and a depth clear has no effect until it is turned on
    // again.
    glDepthMask(GL_FALSE);
    DrawItems(blended_);
}

void MeshPass::DrawItems(const std::vector<Item>& items) {
    if (items.empty()) return;
    instances_.clear();
    // Instances keep the order of the items, so an item's index is also its index in the buffer;
    // DrawInstanced relies on this.
    for (const auto& it : items) instances_.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Allocating the storage anew lets the driver hand out fresh memory instead of waiting for
    // draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Finds the end of the stretch that starts at `from` and uses the same mesh, never passing
    // `end`.
    auto meshRun = [&](size_t from, size_t end) {
        size_t to = from + 1;
        while (to < end && items[to].mesh == items[from].mesh) ++to;
        return to;
    };
    for (size_t i = 0; i < items.size();) {
        size_t end = i + 1;
        while (end < items.size() && items[end].look == items[i].look) ++end;
        const Look& look = items[i].look;
        glBlendFunc(GL_SRC_ALPHA, look.blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(uLit_, look.lit ? 1.0f : 0.0f);
        glUniform4f(uUv_, look.uv.x, look.uv.y, look.uv.z, look.uv.w);
        glBindTexture(GL_TEXTURE_2D, look.texture);
        if (look.blend == Blend::Transparent) {
            // Back to front: one call only for a stretch that keeps that order.
            const size_t j = meshRun(i, end);
            ranges_.assign(1, {i, end});
            // A run A A B B of small meshes goes out as one merged call in its sorted order. If
            // merging is refused, only A A is drawn instanced and the loop resumes at the first B.
            // A run with a single mesh skips merging, since instancing already needs just one
            // call.
            if (j < end && DrawMerged(items, ranges_)) {
                i = end;
            } else {
                DrawInstanced(items, i, j);
                i = j;
            }
            continue;
        }
        // In any order: many copies of one mesh instanced, the few copies of small meshes
        // in one stream.
        ranges_.clear();
        for (size_t j = i; j < end;) {
            const size_t k = meshRun(j, end);
            // With six copies of A, two of B and one of C, all small, A is instanced at once while
            // B and C wait to share one merged call.
            if (!items[j].mesh->vertices.empty() && k - j < kInstancedCopies) {
                ranges_.push_back({j, k});
            } else {
                DrawInstanced(items, j, k);
            }
            j = k;
        }
        // A lone range is one instanced call anyway, so merging would only add copying. When
        // DrawMerged returns false it has drawn nothing, so this fallback does not draw a mesh
        // twice.
        if (ranges_.size() == 1 || (!ranges_.empty() && !DrawMerged(items, ranges_))) {
            for (const Range& r : ranges_) DrawInstanced(items, r.from, r.to);
        }
        i = end;
    }
    glBindVertexArray(0);
}

void MeshPass::DrawInstanced(const std::vector<Item>& items, size_t from, size_t to) {
    const GpuMesh& mesh = *items[from].mesh;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The GLES 3.0 instanced draw has no first-instance argument, so the pointers are moved
    // instead: with `from` at 10, instance 0 reads the data of items[10].
    const size_t base = from * sizeof(Instance);
    for (int k = 0; k < 4; ++k) {
        glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              BufferOffset(base + sizeof(glm::vec4) * static_cast<size_t>(k)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          BufferOffset(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(to - from));
    ++stats_->drawCalls;
    // 36 indices and 5 copies count as 12 * 5 = 60 triangles.
    stats_->triangles += mesh.count / 3 * static_cast<int>(to - from);
}

// Writes the ranges' meshes, already in world space, into one stream and draws it. The texture and
// look uniforms must be set by the caller. It returns false before touching any GL state when a
// mesh has no CPU copy or the total is too large.
bool MeshPass::DrawMerged(const std::vector<Item>& items, const std::vector<Range>& ranges) {
    size_t vertexCount = 0;
    for (const Range& r : ranges) {
        for (size_t i = r.from; i < r.to; ++i) {
            const GpuMesh& mesh = *items[i].mesh;
            if (mesh.vertices.empty()) return false;
            vertexCount += mesh.vertices.size();
        }
    }
    // Twenty meshes of 1000 vertices exceed the limit of 16384 and are left to instancing.
    if (vertexCount > kMergedVertices) return false;
    batchVertices_.clear();
    batchIndices_.clear();
    for (const Range& r : ranges) {
        for (size_t i = r.from; i < r.to; ++i) {
            const GpuMesh& mesh = *items[i].mesh;
            const glm::mat4& m = items[i].instance.model;
            // The upper 3 x 3 part leaves out the translation, which must not shift a normal.
            const glm::mat3 turn(m);
            const glm::vec4 color = items[i].instance.color;
            // Indices are relative to their own mesh. After a first mesh of 24 vertices, index 0
            // of the second becomes 24.
            const auto base = static_cast<uint32_t>(batchVertices_.size());
            for (const MeshVertex& v : mesh.vertices) {
                batchVertices_.push_back(
                    {glm::vec3(m * glm::vec4(v.position, 1.0f)), turn * v.normal, v.uv, color});
            }
            for (uint32_t index : mesh.indices) batchIndices_.push_back(base + index);
        }
    }
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(BatchVertex)),
                 batchVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint32_t)),
                 batchIndices_.data(), GL_STREAM_DRAW);
    // Constant attribute values belong to the context, not to the vertex array, so the identity's
    // columns are set again before each merged draw; the positions already include the model
    // matrix.
    glVertexAttrib4f(3, 1.0f, 0.0f, 0.0f, 0.0f);
    glVertexAttrib4f(4, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(5, 0.0f, 0.0f, 1.0f, 0.0f);
    glVertexAttrib4f(6, 0.0f, 0.0f, 0.0f, 1.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_->drawCalls;
    stats_->triangles += static_cast<int>(batchIndices_.size() / 3);
    return true;
}

}  // namespace platform::gl
