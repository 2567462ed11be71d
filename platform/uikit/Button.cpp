/*
 * Passes a pointer click to onClick while Active() holds.
 */
#include "platform/uikit/Button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
    if (!Active()) return;
    onClick.Invoke();
}

}  // namespace platform
