/*
 * Keeps the pressed and interactable flags and shows them by multiplying a colour into the target
 * graphic. State changes end in ApplyTint, which takes off the tint it applied earlier before
 * working out the new one, so tints do not pile up.
 */
#include "platform/uikit/Selectable.h"

#include "platform/scene/Node.h"
#include "platform/uikit/Graphic.h"

namespace platform {

Graphic* Selectable::TargetGraphic() const { return targetGraphic.Get<Graphic>(GetNode()); }

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Disabling ends a press; the pointer-up that follows finds nothing pressed and returns.
    if (!on) pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!Active()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    glm::vec4 want(1.0f);
    if (transition == Transition::ColorTint) {
        if (!interactable_) {
            want = disabledColor;
        } else if (pressed_) {
            want = pressedColor;
        }
    }
    if (tinted_) {
        // Still our colour: take our tint off. Recoloured meanwhile: keep the new colour.
        if (g->color == base_ * applied_) g->color = base_;
        tinted_ = false;
    }
    if (want != glm::vec4(1.0f)) {
        // Kept so the exact colour comes back without dividing: 0.5 pressed shows 0.39, then
        // returns to 0.5.
        base_ = g->color;
        applied_ = want;
        g->color = base_ * want;
        tinted_ = true;
    }
}

}  // namespace platform
