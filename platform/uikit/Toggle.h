#pragma once
// A two-state switch: a click flips it. The "on" graphic's node is shown while on and the
// optional "off" graphic's node while off (settings show "on"/"off" this way).

#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiEvent.h"

namespace platform {

class Toggle : public Selectable {
  public:
    NodeRef graphic;     // shown while on
    NodeRef offGraphic;  // shown while off
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Shows the graphics for the current state.
    void UpdateVisuals();

    void OnPointerClick(PointerEventData&) override;
    void OnAttach() override { UpdateVisuals(); }
    Component* CloneFor(Node&) const override { return new Toggle(*this); }

  private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace platform
