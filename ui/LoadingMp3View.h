#pragma once
// The song-loading notice: title, progress bar and its text, and a close button that shows
// after a while. It draws what LoadingMp3Ctrl holds.

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class LoadingMp3View : public ViewBase {
  public:
    platform::Text* titleText = nullptr;
    platform::Text* progressText = nullptr;
    platform::Slider* bar = nullptr;
    platform::Node* closeBtn = nullptr;
    platform::Node* spinner = nullptr;  // turns while loading, so the screen never looks frozen

    std::string _path() const override { return "Prefabs/UI/Tips/LoadingMp3"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::LoadingMp3View; }
    void InitCommponent() override;
    void OpenFrom() override;

    // Copies the controller's title, progress and close-button state.
    void Refesh() override;
};
