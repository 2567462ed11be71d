/*
 * Binds one picker cell to its template node and reports taps by sending a pointer to itself, so
 * the receiver can read the listIndex and ID that SetData stored.
 */
#include "economy/SceneEquipItem.h"

#include <any>

#include "frame/AtlasMgr.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/core/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"

namespace {

constexpr std::string_view kTag = "SceneEquipItem";

}  // namespace

SceneEquipItem::SceneEquipItem(platform::Node* trans) : ItemView(trans) {
    platform::Node* iconNode = trans ? trans->Find("icon") : nullptr;
    icon = iconNode ? iconNode->GetComponent<platform::Image>() : nullptr;
    if (trans && !icon) platform::Logf(platform::LogLevel::Warning, kTag, "cell has no icon");
    auto* button = trans ? trans->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    // The listener keeps this, so the cell must stay at its address while the button can fire. The
    // receiver has to cast the std::any to exactly SceneEquipItem*.
    button->onClick.AddListener([this] { MessageSend::Send(SceneEquipMes::ItemClick, {std::any(this)}); });
}

void SceneEquipItem::SetData(int32_t index, int32_t id, const std::string& iconName) {
    listIndex = index;
    ID = id;
    // The index and id are already set, so a cell without an icon still reports the right weapon.
    if (!icon) return;
    icon->sprite = AtlasMgr::Instance()->GetEquipSprite(iconName);
    if (!icon->sprite)
        platform::Logf(platform::LogLevel::Warning, kTag, "weapon {}: no icon {}", id, iconName);
}
