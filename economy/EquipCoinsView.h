#pragma once
// The shop's coin offer: a panel ("bg") with the offer text ("bg/Text"), the "more coins"
// line ("bg/Image/More"), the detail ("bg/Detail/Ads") and the close button ("bg/Close"), and
// the watch button ("Get") below it, on the pop-up root.

#include <glm/glm.hpp>

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Text;
}  // namespace platform

class EquipCoinsView : public ViewBase {
  public:
    platform::Text* describe = nullptr;
    platform::Text* more = nullptr;
    platform::Text* detailAds = nullptr;
    // Where reward coins start their flight, in the dialog's own coordinates; measured once
    // from the "Get" button when the view is made.
    glm::vec3 GoldShowPos{0.0f};

    std::string _path() const override { return "Prefabs/UI/Tips/EquipCoin"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::EquipCoinsView; }
    void InitCommponent() override;
};
