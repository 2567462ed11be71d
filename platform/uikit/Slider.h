#pragma once
// A slider: a value between a minimum and a maximum (optionally whole numbers), shown by a
// fill rectangle stretched to the value and a handle placed at it. Pressing the track jumps
// to the pointer; dragging follows it (grabbing the handle keeps the grab offset).

#include <glm/glm.hpp>

#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiEvent.h"

namespace platform {

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    NodeRef fillRect;    // e.g. "Fill Area/Fill"
    NodeRef handleRect;  // e.g. "Handle Slide Area/Handle"
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    Slider() { targetGraphic.Clear(); }

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float Value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); handlers run when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * n); }
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    bool TakesDrag() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnAttach() override { UpdateVisuals(); }
    Component* CloneFor(Node&) const override { return new Slider(*this); }

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& e);
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace platform
