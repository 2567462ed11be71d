/*
 * Moves a content node inside a viewport by drag, wheel, spring and inertia. Drag and wheel
 * handlers work out a target, correct it with CalculateOffset and pass it to MoveContent;
 * SetContentPosition is the outside way in and also shifts the drag's reference points.
 * UiLateUpdate measures velocity while a drag lasts and spends it after release, until the content
 * is at rest inside its edges. Both move paths place the node first, then call OnContentMoved,
 * then raise onValueChanged, so a subclass is up to date before listeners run.
 */
#include "platform/uikit/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/UiGeometry.h"

namespace platform {
namespace {

// Turns a pull past the edge into a smaller visible one that approaches the view size but never
// reaches it. A pull of 100 in a view of 500 gives (1 - 1 / 1.11) * 500, about 49.5; the sign is
// kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, as scroll views usually ease back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has passed the goal; it then lands exactly there with zero velocity, so
    // the spring does not swing back.
    if ((goal - current > 0.0f) == (out > goal)) {
        out = goal;
        velocity = dt > 0.0f ? (out - goal) / dt : 0.0f;
    }
    return out;
}

}  // namespace

bool NodeLiveInScene(const Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    const Node* top = node;
    while (top->Parent()) top = top->Parent();
    // Being active is not enough: a template prototype can be active too, but its topmost node is
    // not among the scene's roots.
    for (const auto& root : SceneGraph::Instance().Roots()) {
        if (root.get() == top) return true;
    }
    return false;
}

Node* ScrollRect::Content() const { return content.Resolve(GetNode()); }

Node* ScrollRect::Viewport() const {
    Node* v = viewport.Resolve(GetNode());
    return v ? v : GetNode();
}

RectTransform* ScrollRect::ContentRect() const {
    Node* c = Content();
    return c ? c->GetComponent<RectTransform>() : nullptr;
}

void ScrollRect::SetContent(Node* node) {
    content.Set(GetNode(), node);
    velocity_ = glm::vec2(0.0f);
    dragging_ = false;
    // Otherwise the next UiLateUpdate would compare the new content's position with the old
    // content's.
    havePrev_ = false;
    gliding_ = false;
}

glm::vec2 ScrollRect::ContentPosition() const {
    RectTransform* rt = ContentRect();
    return rt ? rt->AnchoredPosition() : glm::vec2(0.0f);
}

void ScrollRect::MoveContent(glm::vec2 p) {
    RectTransform* rt = ContentRect();
    if (!rt) return;
    glm::vec2 now = rt->AnchoredPosition();
    // An axis that does not scroll keeps its place whatever the caller asks; SetContentPosition
    // has no such filter.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    rt->SetAnchoredPosition(p);
    OnContentMoved();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    // Must be taken before the rectangle moves, as it is the distance from the old place to the
    // new one.
    glm::vec2 shift = p - ContentPosition();
    // A drag or glide in progress carries on from the new place.
    contentStart_ += shift;
    // Without this, a jump of 300 during a drag would be measured as speed: over a frame of 0.02
    // seconds, 15000 units a second.
    prevPosition_ += shift;
    RectTransform* rt = ContentRect();
    if (!rt) return;
    if (p == rt->AnchoredPosition()) return;
    rt->SetAnchoredPosition(p);
    OnContentMoved();
    onValueChanged.Invoke(NormalizedPosition());
}

UiRect ScrollRect::ViewBounds() const {
    Node* v = Viewport();
    return v ? RectTransform::RectOf(v) : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
    Node* c = Content();
    if (!c) return {};
    UiRect b = RectInSpaceOf(c, Viewport());
    // A content smaller than the view counts as the view's size, grown about its pivot.
    UiRect view = ViewBounds();
    const RectTransform* rt = c->GetComponent<RectTransform>();
    glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
    if (b.width < view.width) {
        float grow = view.width - b.width;
        // With pivot y at 1, a 200 high content in a 500 high view grows by 300 downwards and its
        // top edge stays put. This also means the content can never be inside both edges of an
        // axis at once, which CalculateOffset relies on.
        b.x -= grow * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        float grow = view.height - b.height;
        b.y -= grow * pivot.y;
        b.height = view.height;
    }
    return b;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    UiRect view = ViewBounds();
    UiRect c = ContentBounds();
    glm::vec2 lo = c.Min() + delta, hi = c.Max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float maxOffset = view.Max()[axis] - hi[axis];
        float minOffset = view.Min()[axis] - lo[axis];
        // With the view from 0 to 500, a content whose low edge is at 40 gets -40, and one whose
        // high edge is at 470 gets +30. The small tolerance stops rounding errors from waking the
        // spring.
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    UiRect view = ViewBounds();
    UiRect c = ContentBounds();
    glm::vec2 n(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float span = c.Size()[axis] - view.Size()[axis];
        if (span <= 0.0f) {
            n[axis] = view.Min()[axis] > c.Min()[axis] ? 1.0f : 0.0f;
            continue;
        }
        // With content 1130 and view 500 the span is 630; a low edge 630 below the view's gives 1,
        // the top of the list. The result is not clamped, so an elastic pull goes outside 0..1.
        n[axis] = (view.Min()[axis] - c.Min()[axis]) / span;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    UiRect view = ViewBounds();
    UiRect c = ContentBounds();
    glm::vec2 p = ContentPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float span = c.Size()[axis] - view.Size()[axis];
        if (span <= 0.0f) continue;
        // Inverts NormalizedPosition: the content's low edge must lie n spans below the view's.
        // For n = 0.5 and a span of 630 that is 315 below.
        float wantMin = view.Min()[axis] - n[axis] * span;
        p[axis] += wantMin - c.Min()[axis];
    }
    velocity_ = glm::vec2(0.0f);
    SetContentPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!Enabled()) return;
    glm::vec2 local;
    // From where the press began, so the content stays under the finger.
    if (!ScreenPointToLocalPointInRectangle(Viewport(), e.pressPosition, e.camera, local)) return;
    pointerStart_ = local;
    contentStart_ = ContentPosition();
    dragging_ = true;
    gliding_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !Enabled()) return;
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(Viewport(), e.position, e.camera, local)) return;
    // Measured from the start of the drag rather than added up per event, so pulling past an edge
    // and back returns along the same path.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    glm::vec2 offset = CalculateOffset(position - ContentPosition());
    // This puts the content exactly on the edge, which is the final result for Clamped; Elastic
    // then gives back a part of the pull below.
    position += offset;
    if (movementType == MovementType::Elastic) {
        UiRect view = ViewBounds();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
    }
    MoveContent(position);
}

void ScrollRect::OnScroll(float notches) {
    if (dragging_ || !Enabled() || !ContentRect()) return;
    glm::vec2 delta(0.0f);
    if (vertical) {
        // Away from the user brings the top of the list into view: the content moves down.
        delta.y = -notches * WheelStep();
    } else if (horizontal) {
        delta.x = notches * WheelStep();
    }
    if (delta == glm::vec2(0.0f)) return;
    // Drops leftover glide speed, which would otherwise add to the wheel step on the next update.
    StopMovement();
    glm::vec2 position = ContentPosition() + delta;
    position += CalculateOffset(position - ContentPosition());
    MoveContent(position);
    // Ends like a glide, so a snapping list settles on a cell.
    gliding_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    // The velocity is left as UiLateUpdate last measured it and becomes the starting speed of the
    // glide.
    dragging_ = false;
    gliding_ = true;
}

bool ScrollRect::UiWantsUpdate() const { return Enabled() && NodeLiveInScene(GetNode()) && ContentRect(); }

void ScrollRect::UiLateUpdate(float dt) {
    // The drag velocity below divides by dt.
    if (dt <= 0.0f) return;
    glm::vec2 position = ContentPosition();
    if (!havePrev_) {
        prevPosition_ = position;
        havePrev_ = true;
    }
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        for (int axis = 0; axis < 2; ++axis) {
            // Outside an edge the spring takes over the axis from inertia, so a fast glide is
            // caught and pulled back.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second, in many short frames or few long
                // ones.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                // Exponential decay never reaches zero by itself, and the glide only ends at
                // exactly zero.
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - ContentPosition());
        MoveContent(position);
    }
    if (dragging_ && inertia) {
        glm::vec2 fresh = (ContentPosition() - prevPosition_) / dt;
        // Blends over several frames so one uneven pointer step does not set the release speed; at
        // dt 0.02 the new sample weighs 0.2. Holding still lets the speed fade before release.
        velocity_ = glm::mix(velocity_, fresh, std::min(1.0f, dt * 10.0f));
    }
    prevPosition_ = ContentPosition();
    if (gliding_ && !dragging_ && velocity_ == glm::vec2(0.0f) &&
        CalculateOffset(glm::vec2(0.0f)) == glm::vec2(0.0f)) {
        // Cleared before the callbacks, so one glide reports its end only once.
        gliding_ = false;
        OnGlideStopped();
        onInertiaStopped.Invoke();
    }
}

}  // namespace platform
