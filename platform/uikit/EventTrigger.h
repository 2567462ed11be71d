#pragma once
// A touch area without button looks: handlers for the press going down, coming up and for
// a click. A graphic on the node (or below it) gives the area its shape.

#include "platform/scene/Component.h"
#include "platform/uikit/PointerEvents.h"
#include "platform/uikit/UiEvent.h"

namespace platform {

class EventTrigger : public Component, public PointerHandler {
  public:
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    UiEvent<> onClick;

    bool TakesPress() const override { return true; }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onClick.Invoke(); }
    Component* CloneFor(Node&) const override { return new EventTrigger(*this); }
};

}  // namespace platform
