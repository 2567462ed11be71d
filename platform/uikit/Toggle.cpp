/*
 * Flips a stored state on click and shows one of two nodes to match, updating them before handlers
 * run.
 */
#include "platform/uikit/Toggle.h"

#include "platform/scene/Node.h"

namespace platform {

void Toggle::UpdateVisuals() {
    if (Node* on = graphic.Resolve(GetNode())) on->SetActive(isOn_);
    if (Node* off = offGraphic.Resolve(GetNode())) off->SetActive(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        // Reasserts node visibility even without a change, but handlers stay quiet.
        UpdateVisuals();
        return;
    }
    isOn_ = on;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!Active()) return;
    SetIsOn(!isOn_);
}

}  // namespace platform
