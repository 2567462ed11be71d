#pragma once
// The toast: a panel ("Image") with the notice text ("Image/des") that rises and fades out
// on the top-most root.

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class TipsView : public ViewBase {
  public:
    platform::Text* des = nullptr;
    platform::RectTransform* tips = nullptr;

    std::string _path() const override { return "Prefabs/UI/Tips/Tips"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::TipsView; }
    void InitCommponent() override;

    void SetDes(const std::string& text);
    void SetPanelY(float y);
    float PanelY() const;
    std::string Des() const;
};
