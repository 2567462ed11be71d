#pragma once
// The audio timing screen on the main interface root, over the settings: a tap pad ("Pad")
// with a preview block falling onto a line on every click, the start button, the result
// line, the audio offset the taps gave and the visual offset with its − and + buttons.

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class TimingView : public ViewBase {
  public:
    // The preview block's travel: from the top of the lane to the line in one beat.
    static constexpr float kLaneTop = 170.0f;
    static constexpr float kLineY = -170.0f;

    platform::Node* pad = nullptr;
    platform::RectTransform* marker = nullptr;
    platform::Text* title = nullptr;
    platform::Text* hint = nullptr;
    platform::Text* count = nullptr;
    platform::Text* result = nullptr;
    platform::Text* startText = nullptr;
    platform::Text* audioLabel = nullptr;
    platform::Text* audioValue = nullptr;
    platform::Text* visualLabel = nullptr;
    platform::Text* visualValue = nullptr;

    std::string _path() const override { return "Prefabs/UI/SetUI/TimingView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::TimingView; }
    void InitCommponent() override;

    // `beats` of the way from the line (0 on it, 1 at the top of the lane).
    void SetMarker(float beats);
    void SetTaps(int taps, int clicks);
    void SetAudioOffset(int ms);
    void SetVisualOffset(int ms);
};

// "+40 ms", "-15 ms", "+0 ms".
std::string OffsetText(int ms);
