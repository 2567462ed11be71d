#pragma once
// The sensitivity dialog on the pop-up root: a slider ("bg/Slider") whose handle shows the
// value divided by ten, a try-out area above it and the exit button ("bg/Close").

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class SensitivitySetView : public ViewBase {
  public:
    // The slider's current value (the raw stored value, default 22).
    float tempSliderValue = 22.0f;
    platform::Slider* slider = nullptr;
    platform::Text* valueText = nullptr;
    platform::Text* title = nullptr;

    std::string _path() const override { return "Prefabs/UI/Tips/SensitivitySet"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::SensitivitySetView; }
    void InitCommponent() override;

    // Moves the slider without it counting as a change; `value` is clamped to its range.
    void SetSliderValue(float value);
    // Slider handler: keeps the value and shows it on the handle.
    void OnSliderChanged(float value);
    // The slider's range; the template's when present.
    float MinValue() const;
    float MaxValue() const;
};
