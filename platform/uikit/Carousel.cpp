/*
 * Moves the content so that a chosen cell ends in the middle of the viewport, and recycles cells
 * at the ends when wrapping. OnGlideStopped picks the nearest cell and CenterOn turns it into a
 * target x, which UiLateUpdate approaches frame by frame before invoking onSnapped. Wrap shifts
 * that same target along with the content, so centring carries on through a reorder.
 */
#include "platform/uikit/Carousel.h"

#include <cmath>
#include <limits>

#include "platform/scene/Node.h"
#include "platform/uikit/UiGeometry.h"

namespace platform {

void Carousel::LayoutCells() {
    Node* content = Content();
    if (!content) return;
    int i = 0;
    for (const auto& child : content->Children()) {
        auto* rt = child->GetComponent<RectTransform>();
        // Skipped children take no slot. At a width of 194 the laid out cells are centred at 97,
        // 291, 485 and so on.
        if (!rt || !child->ActiveSelf()) continue;
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot(glm::vec2(0.5f));
        rt->SetAnchoredPosition({cellWidth * (static_cast<float>(i) + 0.5f), rt->AnchoredPosition().y});
        ++i;
    }
    if (auto* crt = content->GetComponent<RectTransform>()) {
        crt->SetAnchors({0.0f, crt->AnchorMin().y}, {0.0f, crt->AnchorMax().y});
        crt->SetPivot({0.0f, crt->Pivot().y});
        crt->SetSizeDelta({cellWidth * static_cast<float>(i), crt->SizeDelta().y});
        crt->SetAnchoredPosition(crt->AnchoredPosition());
    }
}

float Carousel::OffsetFromMiddle(const Node* cell) const {
    Node* view = Viewport();
    if (!cell || !view) return 0.0f;
    glm::vec3 p = view->InverseTransformPoint(RectWorldCenter(cell));
    // Positive when the cell lies right of the middle.
    return p.x - ViewBounds().Center().x;
}

Node* Carousel::NearestCell() const {
    Node* content = Content();
    if (!content) return nullptr;
    Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& child : content->Children()) {
        if (!child->ActiveSelf()) continue;
        float d = std::abs(OffsetFromMiddle(child.get()));
        // On a tie the earlier sibling stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = child.get();
        }
    }
    return best;
}

void Carousel::CenterOn(Node* cell) {
    if (!cell) return;
    StopMovement();
    // Moving the content by the opposite of the offset brings the cell to the middle: content at
    // -194 with the cell 194 to the right gives -388.
    targetX_ = ContentPosition().x - OffsetFromMiddle(cell);
    target_ = cell->Handle();
    centering_ = true;
}

void Carousel::OnBeginDrag(PointerEventData& e) {
    centering_ = false;
    ScrollRect::OnBeginDrag(e);
}

void Carousel::OnContentMoved() {
    if (wrap) Wrap();
}

void Carousel::OnGlideStopped() {
    if (snap && !centering_) CenterOn(NearestCell());
}

void Carousel::Wrap() {
    // OnContentMoved calls Wrap, so this keeps the position writes below from starting a second
    // pass.
    if (wrapping_) return;
    Node* content = Content();
    if (!content || content->ChildCount() < 2 || cellWidth <= 0.0f) return;
    wrapping_ = true;
    for (int guard = 0; guard < 64; ++guard) {
        float x = ContentPosition().x;
        // With 194 wide cells and a minimum of -3, the limit is -582. At -600 the first cell goes
        // last, the others move one slot left in the content, and the content moves right to -406,
        // so they stay where they were on screen. The window must be at least one cell wide, or
        // the two branches would undo each other until the guard runs out.
        if (x < wrapMinCells * cellWidth) {
            content->Child(0)->SetAsLastSibling();
            LayoutCells();
            targetX_ += cellWidth;
            SetContentPosition({x + cellWidth, ContentPosition().y});
        } else if (x > wrapMaxCells * cellWidth) {
            content->Child(content->ChildCount() - 1)->SetAsFirstSibling();
            LayoutCells();
            targetX_ -= cellWidth;
            SetContentPosition({x - cellWidth, ContentPosition().y});
        } else {
            break;
        }
    }
    wrapping_ = false;
}

void Carousel::UiLateUpdate(float dt) {
    // The base update is skipped while centring, so its own movement does not compete. The step is
    // per frame and ignores dt: at 0.2, a distance of 100 shrinks to 80, then 64.
    if (centering_ && !Dragging()) {
        glm::vec2 p = ContentPosition();
        if (std::abs(p.x - targetX_) < snapDistance) {
            // Cleared before the handlers run, so one of them may call CenterOn again.
            centering_ = false;
            SetContentPosition({targetX_, p.y});
            StopMovement();
            onSnapped.Invoke(target_.Get());
        } else {
            SetContentPosition({p.x + (targetX_ - p.x) * snapFactor, p.y});
        }
        return;
    }
    ScrollRect::UiLateUpdate(dt);
}

}  // namespace platform
