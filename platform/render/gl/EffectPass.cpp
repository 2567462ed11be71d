/*
 * Gathers the effects one camera can see into a sorted list, then replays that list through a
 * shared quad batch. Collect has to run before Draw for the same camera, because it rebuilds
 * items_ and overwrites the strip points that Draw reads by index. The items keep raw pointers to
 * particle systems and materials, so these must outlive the Draw call.
 */
#include "platform/render/gl/EffectPass.h"

#include <algorithm>

#include "platform/fx/ParticleSystem.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/render/gl/ParticlePass.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace platform::gl {

void EffectPass::Collect(const Camera& cam, const glm::mat4& viewProj,
                         const std::vector<fx::ParticleSystem*>& systems,
                         const std::vector<Component*>& strips, TextureCache& textures) {
    items_.clear();
    glm::mat4 view = cam.View();
    // The kLayerHideUI layer is skipped even when the camera's mask includes it.
    auto visible = [&](const Node* node) {
        int layer = node->Layer();
        return layer != kLayerHideUI && cam.Draws(layer) && node->ActiveInHierarchy();
    };
    uint32_t order = 0;
    for (const fx::ParticleSystem* ps : systems) {
        const Node* node = ps->GetNode();
        if (ps->ParticleCount() == 0 || !visible(node)) continue;
        glm::vec3 c = (ps->BoundsMin() + ps->BoundsMax()) * 0.5f;
        float r = glm::length(ps->BoundsMax() - ps->BoundsMin()) * 0.5f;
        // Bounds of a Local system are relative to its node, so they are moved to world space
        // before culling; other systems' bounds are used as they are.
        if (ps->simulationSpace == fx::SimulationSpace::Local) {
            const glm::mat4& m = node->LocalToWorld();
            c = glm::vec3(m * glm::vec4(c, 1.0f));
            r *= MaxScale(m);
        }
        if (!SphereVisible(viewProj, c, r)) continue;
        const Material* mat = ps->material.get();
        items_.push_back({ps, 0, mat, ParticleTexture(mat, textures), Additive(mat),
                          (view * glm::vec4(c, 1.0f)).z, order++});
    }
    // Counts the strips kept so far. It advances only after an item is pushed, so a strip that is
    // empty or culled leaves its slot to the next one. Items store an index because growing
    // points_ may move its elements.
    size_t used = 0;
    for (const Component* s : strips) {
        if (!visible(s->GetNode())) continue;
        if (points_.size() <= used) points_.resize(used + 1);
        const Material* mat = nullptr;
        if (!StripPoints(s, points_[used], mat)) continue;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const auto& p : points_[used]) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
        }
        glm::vec3 c = (lo + hi) * 0.5f;
        // The box holds only the strip's points, so the radius gets one extra unit: points at x =
        // 0 and x = 4 give centre 2 and radius 3.
        if (!SphereVisible(viewProj, c, glm::length(hi - lo) * 0.5f + 1.0f)) continue;
        items_.push_back({nullptr, used, mat, StripTexture(mat, textures), Additive(mat),
                          (view * glm::vec4(c, 1.0f)).z, order++});
        ++used;
    }
    // Render queue comes first, with 0 for no material, then the larger view z. The collection
    // order settles ties, as std::sort is not stable.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        int qa = a.material ? a.material->renderQueue : 0, qb = b.material ? b.material->renderQueue : 0;
        if (qa != qb) return qa < qb;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // Additive effects only add light: between two others they may go in any order, so each
    // stretch of them is grouped by texture and drawn in as few calls as it has textures.
    for (size_t a = 0; a < items_.size();) {
        size_t b = a + 1;
        if (items_[a].additive) {
            const int queue = items_[a].material ? items_[a].material->renderQueue : 0;
            // A stretch ends where the queue changes, so regrouping never moves an item across
            // queues. Textures 5, 7, 5 become 5, 5, 7: two batches instead of three.
            while (b < items_.size() && items_[b].additive &&
                   (items_[b].material ? items_[b].material->renderQueue : 0) == queue) {
                ++b;
            }
            std::sort(items_.begin() + static_cast<std::ptrdiff_t>(a),
                      items_.begin() + static_cast<std::ptrdiff_t>(b), [](const Item& x, const Item& y) {
                          if (x.texture != y.texture) return x.texture < y.texture;
                          return x.order < y.order;
                      });
        }
        a = b;
    }
}

void EffectPass::Draw(const Camera& cam, const glm::mat4& viewProj, UiBatch& batch, StripPass& ribbons,
                      RenderStats& stats) {
    if (items_.empty()) return;
    UiState st{viewProj, cam.cullingMask, 1.0f, 0};
    FaceCamera(cam, st);
    batch.Begin(viewProj);
    bool additive = false;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& it : items_) {
        // Quads already batched need the old texture and blend, so they are flushed before either
        // changes.
        if (it.texture != batch.Texture() || it.additive != additive) {
            batch.Flush(st);
            batch.SetTexture(it.texture);
            additive = it.additive;
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (it.particles) {
            AddParticles(*it.particles, st, batch, stats);
        } else {
            ribbons.Add(points_[it.strip], it.material, st, batch, stats);
        }
    }
    batch.Flush(st);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch.SetTexture(0);
}

}  // namespace platform::gl
