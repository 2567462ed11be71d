/*
 * Binds the sign-in prefab to the dialog. InitCommponent finds the buttons, wires them to
 * SingInMes messages and collects the day items; the other methods then show the state handed to
 * them or report a day's position. Until it has run, the buttons are null and the list is empty,
 * so those calls change nothing.
 */
#include "economy/SingInView.h"

#include <string>

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/core/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Text.h"
#include "ui/DIYTool.h"

namespace {

constexpr int kDays = 7;

}  // namespace

platform::Node* SingInView::_root() const { return CommonComs::SecondUIRoot; }

void SingInView::InitCommponent() {
    claimButton = Find("bg/Claim");
    doubleButton = Find("bg/Double");
    closeButton = Find("bg/Close");
    WireButton("bg/Claim", MsgId(SingInMes::ClaimClick));
    WireButton("bg/Double", MsgId(SingInMes::SingInDoubleClick));
    WireButton("bg/Close", MsgId(SingInMes::SingInClose));

    // Emptied first so that a repeated call does not list the days twice.
    items.clear();
    platform::Node* list = Find("bg/ItemBG");
    if (!list) return;
    for (const auto& childPtr : list->Children()) {
        platform::Node* child = childPtr.get();
        SingInItem item;
        item.node = child;
        item.mask = child->Find("Mask");
        if (platform::Node* day = child->Find("Day")) item.dayText = day->GetComponent<platform::Text>();
        if (platform::Node* coins = child->Find("Coins"))
            item.coinText = coins->GetComponent<platform::Text>();
        // Child order decides the day: the first child is day 1. A child lacking a label or mask
        // still takes its place, so later days do not shift.
        items.push_back(item);
    }
    if (static_cast<int>(items.size()) != kDays)
        platform::Logf(platform::LogLevel::Warning, "SingInView", "{} day items instead of {}", items.size(),
                       kDays);
}

void SingInView::SetClaimable(bool on) {
    for (platform::Node* button : {claimButton, doubleButton}) {
        if (!button) continue;
        button->SetActive(on);
        if (auto* b = button->GetComponent<platform::Button>()) b->SetInteractable(on);
    }
}

void SingInView::SetMasks(int count) {
    // A count of 3 marks indices 0 to 2 and clears the rest; 0 clears them all.
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        items[static_cast<size_t>(i)].SetClaimed(i < count);
}

glm::vec2 SingInView::ItemGoldPos(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size()) || !Ui()) return glm::vec2(0.0f);
    return DIYTool::GetRectPosToOtherRect(Ui(), items[static_cast<size_t>(index)].node);
}
