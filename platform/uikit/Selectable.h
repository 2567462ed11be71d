#pragma once
// What buttons, toggles and sliders share: whether they react (interactable) and the tint
// of their target graphic while pressed or disabled. The tint multiplies the graphic's own
// colour and is taken off again when the state ends, unless the game recoloured the graphic
// in the meantime (then the game's colour stays).

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/uikit/NodeRef.h"
#include "platform/uikit/PointerEvents.h"

namespace platform {

class Graphic;

class Selectable : public Component, public PointerHandler {
  public:
    enum class Transition { None, ColorTint };

    Transition transition = Transition::ColorTint;
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    NodeRef targetGraphic{""};  // the graphic tinted; its own node by default

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }
    Graphic* TargetGraphic() const;

    bool TakesPress() const override { return true; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

  protected:
    // Interactable and enabled.
    bool Active() const { return interactable_ && Enabled(); }
    void ApplyTint();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 base_{1.0f};
    glm::vec4 applied_{1.0f};  // the multiplier now on the graphic
    bool tinted_ = false;
};

}  // namespace platform
