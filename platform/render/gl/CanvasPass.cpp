/*
 * Walks a canvas tree depth first and feeds its graphics to a shared batch, parents before
 * children, so later quads blend over earlier ones. Draw sets the GL state, walks the root, then
 * walks the nested canvases that DrawNode put aside in sorted_. One UiState passes by reference
 * through the whole walk, and the batch is flushed at the end and around additive effects.
 */
#include "platform/render/gl/CanvasPass.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/render/gl/ImageGeometry.h"
#include "platform/render/gl/MaskPass.h"
#include "platform/render/gl/ParticlePass.h"
#include "platform/render/gl/TextPass.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/Text.h"

namespace platform::gl {

// Keeps only addresses, so the four objects must outlive this pass, and this must run before Draw,
// which uses them unchecked.
void CanvasPass::Init(UiBatch& batch, TextureCache& textures, StripPass& ribbons, RenderStats& stats) {
    batch_ = &batch;
    textures_ = &textures;
    ribbons_ = &ribbons;
    stats_ = &stats;
}

void CanvasPass::Draw(Canvas& canvas, const glm::mat4& viewProj, uint32_t cullingMask) {
    Node* node = canvas.GetNode();
    if (!node->ActiveSelf()) return;
    UiState st{viewProj, cullingMask, canvas.ScaleFactor(), 0};
    if (Camera* cam = canvas.RenderCamera(); cam && cam->GetNode()) FaceCamera(*cam, st);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    batch_->Begin(viewProj);
    sorted_.clear();
    DrawNode(node, canvas.RootRect(), st, true);
    // Insertion sort: stable, and without the scratch buffer std::stable_sort takes.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        // The strict comparison leaves equal orders in hierarchy order: 5, 2, 2 becomes 2, 5, 2,
        // then 2, 2, 5, and the second 2 stops behind the first.
        for (size_t j = i; j > 0 && sorted_[j].first->sortingOrder < sorted_[j - 1].first->sortingOrder;
             --j) {
            std::swap(sorted_[j], sorted_[j - 1]);
        }
    }
    // Sorted canvases nested in sorted canvases join the list while it is walked.
    for (size_t i = 0; i < sorted_.size(); ++i) {
        // Copied, not referenced: DrawNode may append to sorted_ and reallocate it. Canvases
        // appended here go to the end without another sort.
        auto [c, r] = sorted_[i];
        DrawNode(c->GetNode(), r, st, true);
    }
    // Submits what is still batched while depth writes are off.
    batch_->Flush(st);
    glDepthMask(GL_TRUE);
}

// With entering true the sorting test is skipped; otherwise a queued canvas would queue itself
// again and never be drawn.
void CanvasPass::DrawNode(Node* node, const UiRect& rect, UiState& st, bool entering) {
    if (!node->ActiveSelf()) return;
    if (!entering) {
        if (auto* c = node->GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) {
            // The subtree is left for Draw, so it is drawn after any mask around it has been
            // popped.
            sorted_.emplace_back(c, rect);
            return;
        }
    }
    // A layer filtered out hides only this node's own graphics; its children are still visited,
    // unlike those of an inactive node.
    bool drawn = node->Layer() != kLayerHideUI && (st.mask & LayerBit(node->Layer()));
    Mask* mask = node->GetComponent<Mask>();
    if (mask && !mask->Enabled()) mask = nullptr;
    auto* image = node->GetComponent<Image>();
    if (image && !image->Enabled()) image = nullptr;
    if (mask && drawn) {
        PushMask(node, rect, image, st, mask->showMaskGraphic, *batch_, *textures_, *stats_);
    } else if (drawn) {
        if (image) AddImage(*image, node->LocalToWorld(), rect, st, *batch_, *textures_, *stats_);
    }
    if (drawn) {
        if (auto* text = node->GetComponent<Text>(); text && text->Enabled())
            AddText(*text, node->LocalToWorld(), rect, st, *batch_, *textures_, *stats_);
        AddEffects(*node, st);
    }
    for (const auto& child : node->Children()) {
        // A child without a RectTransform inherits its parent's rectangle.
        UiRect r = rect;
        if (auto* rt = child->GetComponent<RectTransform>()) r = rt->Rect();
        DrawNode(child.get(), r, st, false);
    }
    // Same condition as the push, so the two stay paired, and after the children, so the mask
    // covers them.
    if (mask && drawn) PopMask(node, rect, image, st, *batch_, *textures_, *stats_);
}

// A canvas node's own particles, lines and trails, in its place in the hierarchy.
void CanvasPass::AddEffects(Node& node, UiState& st) {
    auto draw = [&](GLuint texture, bool additive, auto&& add) {
        if (additive) {
            // Blend mode is GL state, not part of the batch: quads already waiting must go out
            // before it changes, and the additive ones before it is restored.
            batch_->Flush(st);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            batch_->SetTexture(texture);
            add();
            batch_->Flush(st);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            batch_->Use(texture, true, st);
            add();
        }
    };
    for (const auto& c : node.Components()) {
        if (!c->Enabled()) continue;
        if (auto* ps = dynamic_cast<fx::ParticleSystem*>(c.get())) {
            if (ps->ParticleCount() == 0) continue;
            const Material* mat = ps->material.get();
            draw(ParticleTexture(mat, *textures_), Additive(mat),
                 [&] { AddParticles(*ps, st, *batch_, *stats_); });
        } else if (IsStrip(c.get())) {
            const Material* mat = nullptr;
            if (!StripPoints(c.get(), points_, mat)) continue;
            draw(StripTexture(mat, *textures_), Additive(mat),
                 [&] { ribbons_->Add(points_, mat, st, *batch_, *stats_); });
        }
    }
}

}  // namespace platform::gl
