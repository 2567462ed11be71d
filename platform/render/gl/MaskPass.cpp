/*
 * Clips a canvas subtree by counting mask depth in the stencil buffer. PushMask and PopMask draw
 * the same shape through MaskShape, and st.stencil holds the depth that later draws are compared
 * with. Calls must nest like brackets, with the same node, rectangle and image, or the stencil
 * won't return to its earlier values.
 */
#include "platform/render/gl/MaskPass.h"

#include "platform/render/gl/ImageGeometry.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

namespace platform::gl {
namespace {

void MaskShape(Node* node, const UiRect& rect, const Image* image, UiState& st, UiBatch& batch,
               TextureCache& textures, RenderStats& stats) {
    if (image) {
        Image shape = *image;
        shape.color.a = 1.0f;  // a faded mask still clips
        // Inside another mask, UiBatch::Use turns the stencil test off for non-maskable graphics,
        // and a draw without the test writes no stencil.
        shape.maskable = true;
        AddImage(shape, node->LocalToWorld(), rect, st, batch, textures, stats, true);
    } else {
        Image plain;
        AddImage(plain, node->LocalToWorld(), rect, st, batch, textures, stats, true);
    }
}

}  // namespace

void PushMask(Node* node, const UiRect& rect, const Image* image, UiState& st, bool showGraphic,
              UiBatch& batch, TextureCache& textures, RenderStats& stats) {
    // Quads already queued belong to the outer depth, so they are drawn before the stencil state
    // changes.
    batch.Flush(st);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
    // Only pixels at the current depth are raised: at depth 1, a nested mask makes 2 where both
    // shapes overlap.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    if (!showGraphic) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    MaskShape(node, rect, image, st, batch, textures, stats);
    batch.Flush(st);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ++st.stencil;
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
}

void PopMask(Node* node, const UiRect& rect, const Image* image, UiState& st, UiBatch& batch,
             TextureCache& textures, RenderStats& stats) {
    batch.Flush(st);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    MaskShape(node, rect, image, st, batch, textures, stats);
    batch.Flush(st);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    --st.stencil;
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_EQUAL, st.stencil, 0xFF);
    if (st.stencil == 0) glDisable(GL_STENCIL_TEST);
}

}  // namespace platform::gl
