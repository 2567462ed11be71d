/*
 * Shows the stored speed factor on a slider and tracks where the player moves it. InitCommponent
 * finds the widgets and sets the range, then the controller calls SetSliderValue on opening and
 * reads tempSliderValue on exit to decide whether to save.
 */
#include "ui/SensitivitySetView.h"

#include <fmt/format.h>
#include <cmath>

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "ui/SensitivitySetViewCtrl.h"

platform::Node* SensitivitySetView::_root() const { return CommonComs::SecondUIRoot; }

void SensitivitySetView::InitCommponent() {
    slider = FindCom<platform::Slider>("bg/Slider");
    valueText = FindCom<platform::Text>("bg/Slider/Handle Slide Area/Handle/Text");
    title = FindCom<platform::Text>("bg/Title");
    if (slider) {
        // The controller's range is the one stored values are clamped to.
        slider->SetMinValue(SensitivitySetViewCtrl::kMin);
        slider->SetMaxValue(SensitivitySetViewCtrl::kMax);
        // Attached after the limits are set, so setting them cannot reach OnSliderChanged and
        // overwrite tempSliderValue.
        slider->onValueChanged.AddListener([this](float v) { OnSliderChanged(v); });
    }
    // Labels use the handle's scale: the limits 10 and 40 read "1.0" and "4.0".
    if (auto* low = FindCom<platform::Text>("bg/Low")) low->text = fmt::format("{:.1f}", MinValue() / 10.0f);
    if (auto* high = FindCom<platform::Text>("bg/High"))
        high->text = fmt::format("{:.1f}", MaxValue() / 10.0f);
    WireButton("bg/Close", MsgId(SensitivityMes::SensExit));
}

void SensitivitySetView::SetSliderValue(float value) {
    // The value itself is kept, not the slider's rounding of it, so an untouched slider
    // leaves exactly the stored value.
    if (slider) slider->SetValueWithoutNotify(value);
    tempSliderValue = value;
    // The silent set above skips OnSliderChanged, so the label is refreshed here; 22 shows as
    // "2.2".
    if (valueText) valueText->text = fmt::format("{:.1f}", tempSliderValue / 10.0f);
}

void SensitivitySetView::OnSliderChanged(float value) {
    tempSliderValue = value;
    if (valueText) valueText->text = fmt::format("{:.1f}", value / 10.0f);
}

// Falls back to the controller's limit when the template has no slider.
float SensitivitySetView::MinValue() const {
    return slider ? slider->MinValue() : SensitivitySetViewCtrl::kMin;
}
float SensitivitySetView::MaxValue() const {
    return slider ? slider->MaxValue() : SensitivitySetViewCtrl::kMax;
}
