#pragma once
// The coin offer: a panel ("bg") with its coin icon ("bg/Icon"), the offer text ("bg/Text"),
// the watch button ("bg/Get") and the close button ("bg/Close"), on the pop-up root.

#include <glm/glm.hpp>

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Text;
}  // namespace platform

class CoinsView : public ViewBase {
  public:
    platform::Text* describe = nullptr;
    // Where reward coins start their flight, in the dialog's own coordinates; measured once
    // from the coin icon when the view is made.
    glm::vec3 GoldShowPos{0.0f};

    std::string _path() const override { return "Prefabs/UI/Tips/Coins"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::CoinsView; }
    void InitCommponent() override;
    // Shows the weapon preview again (it is hidden while the dialog is up).
    void DisposeFrom() override;
};
