/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track in FollowPointer, goes through SetNormalizedValue, and
 * range changes go through Set, which clamps, redraws and then notifies.
 */
#include "platform/uikit/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Node.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiGeometry.h"

namespace platform {

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Needed even when Set finds the value unchanged: 5 in 0..10 fills half, but in 0..20 only a
    // quarter.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in either order, while std::clamp needs them sorted.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (whole_) {
        v = std::round(v);
        // Whole values stay inside a fractional range: 0.5..3.5 allows 1 to 3. A range holding no
        // whole number, such as 0.2..0.8, falls back to its rounded lower limit, 0.
        lo = std::ceil(lo);
        hi = std::floor(hi);
        if (lo > hi) return std::round(std::min(min_, max_));
    }
    return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float clamped = Clamp(v);
    // An unchanged value raises no event, so a handler that sets the same value again does not
    // loop.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::UpdateVisuals() {
    const Node* self = GetNode();
    if (!self) return;
    const int axis = Axis();
    float n = NormalizedValue();
    if (Reversed()) n = 1.0f - n;
    if (auto* fill = fillRect.Get<RectTransform>(self)) {
        glm::vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // A reversed fill grows from the far end: at 0.25, n is 0.75 and the fill spans 0.75 to 1.
        lo[axis] = Reversed() ? n : 0.0f;
        hi[axis] = Reversed() ? 1.0f : n;
        fill->SetAnchors(lo, hi);
        // Setting the same position looks idle, but it places the node at once; SetAnchors alone
        // waits for the layout pass.
        fill->SetAnchoredPosition(fill->AnchoredPosition());
    }
    if (auto* handle = handleRect.Get<RectTransform>(self)) {
        glm::vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        lo[axis] = hi[axis] = n;
        handle->SetAnchors(lo, hi);
        handle->SetAnchoredPosition(handle->AnchoredPosition());
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!Active()) return;
    grabOffset_ = glm::vec2(0.0f);
    if (Node* handle = handleRect.Resolve(GetNode())) {
        if (RectangleContainsScreenPoint(handle, e.position, e.camera)) {
            glm::vec2 local;
            // Remembers where on the handle the press landed, so the handle does not jump to
            // centre itself under the pointer.
            if (ScreenPointToLocalPointInRectangle(handle, e.position, e.camera, local))
                grabOffset_ = local - RectTransform::RectOf(handle).Center();
        }
    }
    FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!Active()) return;
    FollowPointer(e);
}

void Slider::FollowPointer(const PointerEventData& e) {
    // The track is the handle's (or fill's) parent rectangle.
    Node* track = nullptr;
    if (Node* h = handleRect.Resolve(GetNode())) track = h->Parent();
    if (!track) {
        if (Node* f = fillRect.Resolve(GetNode())) track = f->Parent();
    }
    if (!track) track = GetNode();
    glm::vec2 local;
    if (!ScreenPointToLocalPointInRectangle(track, e.position, e.camera, local)) return;
    const int axis = Axis();
    UiRect r = RectTransform::RectOf(track);
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    // On a track from -100 to 100, a pointer at 50 with a grab offset of 10 gives (40 + 100) / 200
    // = 0.7, or 0.3 when reversed.
    float n = ((local - grabOffset_)[axis] - r.Min()[axis]) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

}  // namespace platform
