#pragma once
// The revive offer: a countdown with a radial fill, the ad and coin revive buttons, the
// decline button, and the song's progress with its star markers.

#include <array>
#include <cstdint>
#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Animator;
class Image;
class Slider;
class Text;
}  // namespace platform

class DiedView : public ViewBase {
  public:
    static constexpr int startCount = 4;

    platform::Text* CountDownText = nullptr;
    platform::Image* fg = nullptr;  // radial fill
    platform::Node* noThans = nullptr;
    platform::Text* noThanksText = nullptr;
    platform::Node* ContinueAdBtn = nullptr;
    platform::Node* ContinueAdAnima = nullptr;  // the ad button's pulse
    platform::Text* ContinueText = nullptr;
    platform::Node* goldBtn = nullptr;
    platform::Slider* slider = nullptr;
    platform::Text* sliderText = nullptr;
    std::array<platform::Node*, startCount> stars{};
    std::array<platform::Node*, startCount> starAni{};  // the node whose loop plays
    platform::Text* Confirm = nullptr;

    int32_t tempTimer = -1;   // last whole second shown
    int32_t playingAni = -1;  // index of the star whose animation plays

    std::string _path() const override { return "Prefabs/UI/GameOver/DiedView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::DiedView; }
    void InitCommponent() override;

    void SetCountDownText(float t);
    void SetFill(float value);
    void SetSlider(float p);
    // The song's progress in place of the count (the first decline).
    void ShowProgress(float p);
    void ShowNoThanks(bool state);
    // The ad button (true) or the coin button.
    void ShowAdButton(bool ad);
    void PlayAdAnima(bool state);
    void StopStarAnimations();
    bool StarPlaying(int index) const;
};

// A fraction as a whole percentage, e.g. 0.63 → "63%".
std::string PercentText(float p);
