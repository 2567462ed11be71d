#pragma once
// A button: a click (press and release over it, without a drag taking the press) calls its
// handlers while it is interactable.

#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiEvent.h"

namespace platform {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData&) override;

    Component* CloneFor(Node&) const override { return new Button(*this); }
};

}  // namespace platform
