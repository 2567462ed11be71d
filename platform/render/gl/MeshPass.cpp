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

}  // namespace

bool SphereVisible(const glm::mat4& vp, glm::vec3 c, float r) {
    // Planes from the combined matrix; a sphere wholly outside one plane is culled.
    glm::vec4 rows[4] = {
        glm::vec4(vp[0][0], vp[1][0], vp[2][0], vp[3][0]), glm::vec4(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
        glm::vec4(vp[0][2], vp[1][2], vp[2][2], vp[3][2]), glm::vec4(vp[0][3], vp[1][3], vp[2][3], vp[3][3])};
    for (int i = 0; i < 3; ++i) {
        for (float s : {1.0f, -1.0f}) {
            glm::vec4 plane = rows[3] + s * rows[i];
            float len = glm::length(glm::vec3(plane));
            if (len <= 0.0f) continue;
            if ((glm::dot(glm::vec3(plane), c) + plane.w) / len < -r) return false;
        }
    }
    return true;
}

float MaxScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

bool MeshPass::Init(std::string* error, TextureCache& textures, RenderStats& stats) {
    textures_ = &textures;
    stats_ = &stats;
    program_ = LinkProgram(kMeshVs, kMeshFs, error);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uUv_ = glGetUniformLocation(program_, "uUvTransform");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uLight_ = glGetUniformLocation(program_, "uLightDir");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glGenBuffers(1, &batchIbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(offsetof(BatchVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(offsetof(BatchVertex, uv)));
    // The model matrix stays the identity (attributes 3 to 6 read their constant values); the
    // colour comes with each vertex.
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          BufferOffset(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    return true;
}

const MeshPass::GpuMesh& MeshPass::MeshFor(const MeshRenderer& r) {
    const std::string& key = r.MeshKey();
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshData data = BuildPrimitive(r.mesh);
    GpuMesh g;
    g.count = static_cast<GLsizei>(data.indices.size());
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
    if (data.vertices.size() <= kMergeableVertices) {
        g.vertices = data.vertices;
        g.indices = data.indices;
    }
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
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, g).first->second;
}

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
        if (!SphereVisible(viewProj, c, mesh.radius * MaxScale(m))) continue;
        GLuint tex = r->textureOverride ? textures_->ForResource(*r->textureOverride)
                                        : textures_->ForResource(r->material->texture);
        Item item{&mesh,
                  r->material.get(),
                  tex,
                  {m, r->colorOverride.value_or(r->material->color)},
                  (view * glm::vec4(c, 1.0f)).z,
                  order++};
        (r->material->blend == Blend::Opaque ? opaque_ : blended_).push_back(item);
        ++stats_->meshRenderers;
    }
    // std::sort works in place; std::stable_sort would take a scratch buffer every frame.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material < b.material;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.order < b.order;
    });
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Additive meshes add up the same in any order (depth is not written while blending), so
    // within each stretch of them between two alpha-blended ones they are grouped by look, and
    // the glows of one kind draw in one call.
    auto additive = [](const Item& it) { return it.material->blend == Blend::Additive; };
    for (auto first = blended_.begin(); first != blended_.end();) {
        if (!additive(*first)) {
            ++first;
            continue;
        }
        auto last = first;
        while (last != blended_.end() && additive(*last) &&
               last->material->renderQueue == first->material->renderQueue) {
            ++last;
        }
        std::sort(first, last, [](const Item& a, const Item& b) {
            if (a.material != b.material) return a.material < b.material;
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            return a.order < b.order;
        });
        first = last;
    }
}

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
    glDepthMask(GL_FALSE);
    DrawItems(blended_);
}

void MeshPass::DrawItems(const std::vector<Item>& items) {
    if (items.empty()) return;
    instances_.clear();
    for (const auto& it : items) instances_.push_back(it.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    auto sameLook = [&](size_t a, size_t b) {
        return items[a].material == items[b].material && items[a].texture == items[b].texture;
    };
    for (size_t i = 0; i < items.size();) {
        // The run of one material and texture, and within it the run of one mesh.
        size_t end = i + 1;
        while (end < items.size() && sameLook(end, i)) ++end;
        size_t j = i + 1;
        while (j < end && items[j].mesh == items[i].mesh) ++j;
        const Item& first = items[i];
        const Material& mat = *first.material;
        if (mat.blend == Blend::Additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform1f(uLit_, mat.shading == Shading::Lit ? 1.0f : 0.0f);
        glUniform4f(uUv_, mat.mainTextureOffset.x, mat.mainTextureOffset.y, mat.mainTextureScale.x,
                    mat.mainTextureScale.y);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        if (j < end && DrawMerged(items, i, end)) {
            i = end;
            continue;
        }
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        size_t base = i * sizeof(Instance);
        for (int k = 0; k < 4; ++k) {
            glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  BufferOffset(base + sizeof(glm::vec4) * static_cast<size_t>(k)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              BufferOffset(base + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++stats_->drawCalls;
        stats_->triangles += first.mesh->count / 3 * static_cast<int>(j - i);
        i = j;
    }
    glBindVertexArray(0);
}

bool MeshPass::DrawMerged(const std::vector<Item>& items, size_t from, size_t to) {
    size_t vertexCount = 0;
    for (size_t i = from; i < to; ++i) {
        const GpuMesh& mesh = *items[i].mesh;
        if (mesh.vertices.empty()) return false;
        vertexCount += mesh.vertices.size();
    }
    if (vertexCount > kMergedVertices) return false;
    batchVertices_.clear();
    batchIndices_.clear();
    for (size_t i = from; i < to; ++i) {
        const GpuMesh& mesh = *items[i].mesh;
        const glm::mat4& m = items[i].instance.model;
        const glm::mat3 turn(m);
        const glm::vec4 color = items[i].instance.color;
        const auto base = static_cast<uint32_t>(batchVertices_.size());
        for (const MeshVertex& v : mesh.vertices) {
            batchVertices_.push_back(
                {glm::vec3(m * glm::vec4(v.position, 1.0f)), turn * v.normal, v.uv, color});
        }
        for (uint32_t index : mesh.indices) batchIndices_.push_back(base + index);
    }
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(BatchVertex)),
                 batchVertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint32_t)),
                 batchIndices_.data(), GL_STREAM_DRAW);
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
