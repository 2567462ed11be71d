#pragma once
// The sign-in dialog on the pop-up root: a panel ("bg") with its title ("bg/Title"), the seven
// day items under "bg/ItemBG", and the buttons "bg/Claim", "bg/Double" and "bg/Close".

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "economy/SingInItem.h"
#include "ui/ViewBase.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class SingInView : public ViewBase {
  public:
    platform::Node* claimButton = nullptr;
    platform::Node* doubleButton = nullptr;
    platform::Node* closeButton = nullptr;
    // The day items, day 1 first.
    std::vector<SingInItem> items;

    std::string _path() const override { return "Prefabs/UI/SingIn/SingIn"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::SingInView; }
    void InitCommponent() override;

    // Shows or hides both claim buttons (hidden buttons take no taps).
    void SetClaimable(bool on);
    // Marks the first `count` days as claimed.
    void SetMasks(int count);
    // Where the coins of day `index` (0-based) start their flight, in moving-coin layer
    // coordinates; zero when there is no such item.
    glm::vec2 ItemGoldPos(int index) const;
};
