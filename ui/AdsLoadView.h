#pragma once
// The blocking overlay shown while a rewarded ad is fetched: a dimmed screen that takes the
// touches, and a panel with a turning ring ("Panel/Spinner"). No words: the ring says it in
// every language.

#include <string>

#include "ui/ViewBase.h"

class AdsLoadView : public ViewBase {
  public:
    platform::Node* spinner = nullptr;

    std::string _path() const override { return "Prefabs/UI/Tips/AdsLoad"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::AdsLoadView; }
    void InitCommponent() override;
    // The ring turns from the frame it is shown, once a second, until the view goes.
    void OpenFrom() override;

    // The ring's current turn in degrees (0 when the template has none).
    float SpinnerAngle() const;
};
