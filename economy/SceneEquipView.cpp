/*
 * Builds the weapon carousel and keeps it moving. InitCommponent must run first, as it finds the
 * nodes and hooks the scroll events; CreateItems then fills the list. Content moves pass through
 * WrapContent, and a stopped glide goes from SnapToMiddle to ToMiddle, which only stores a target
 * in backPos. UpdateCentring walks towards that target frame by frame and, on arrival at a
 * different cell, sends CheckOne. The action buttons send lastMiddleIndex, so they concern the
 * cell that last finished centring.
 */
#include "economy/SceneEquipView.h"

#include <any>
#include <cmath>

#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "economy/WeaponTexts.h"
#include "frame/AppConstant.h"
#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"
#include "ui/DIYTool.h"

namespace {

constexpr std::string_view kTag = "SceneEquipView";
constexpr std::string_view kItemPath = "Prefabs/UI/GameRun/Item";
// The content starts halfway through its wrapping window.
constexpr float kStartX = -2.0f * SceneEquipView::ItemWidth;

// Touches the node only when its own active flag differs, so repeating a state costs nothing; null
// is ignored.
void Show(platform::Node* n, bool on) {
    if (n && n->ActiveSelf() != on) n->SetActive(on);
}

void SetText(platform::Text* t, const std::string& text) {
    if (t) t->text = text;
}

platform::RectTransform* RectOf(platform::Node* n) {
    return n ? n->GetComponent<platform::RectTransform>() : nullptr;
}

// The cells' places follow their sibling order, so moving one cell from one end to the
// other is the whole wrap.
void LayoutCells(platform::Node* content) {
    if (!content) return;
    // The first cell sits half a width in: x runs 97, 291, 485 and so on for a width of 194.
    float x = SceneEquipView::ItemWidth * 0.5f;
    for (const auto& child : content->Children()) {
        if (auto* rect = RectOf(child.get())) rect->SetAnchoredPosition({x, 0.0f});
        x += SceneEquipView::ItemWidth;
    }
}

// Puts a marker node on a cell, riding with it.
void MoveMarker(platform::Node* marker, SceneEquipItem* cell) {
    platform::Node* target = cell ? cell->RowNode() : nullptr;
    if (!marker || !target) return;
    // Its place on the cell comes from its own anchors in the template.
    if (marker->Parent() != target) marker->SetParent(target, false);
    // As the last sibling the marker is drawn over the cell's other children; as a child it also
    // follows the cell's scaling.
    marker->SetAsLastSibling();
    Show(marker, true);
}

// std::any gives a value back only under its exact type, so the index is stored as a plain int.
void SendIndex(SceneEquipMes id, int32_t index) {
    MessageSend::Send(id, {std::any(static_cast<int>(index))});
}

}  // namespace

platform::Node* SceneEquipView::_root() const { return CommonComs::MainUIRoot; }

void SceneEquipView::InitCommponent() {
    platform::Node* list = Find("EquipList");
    scrollRect = list ? list->GetComponent<platform::ScrollRect>() : nullptr;
    SetScrollView(list);
    SetContent(Find("EquipList/Viewport/Content"));
    SetRecContent(Content());
    equip = Find("EquipList/equip");
    check = Find("EquipList/check");
    name = FindCom<platform::Text>("name");
    describe = FindCom<platform::Text>("describe");
    progress = FindCom<platform::Text>("progress");
    equiped = Find("Equiped");
    buyBtn = Find("BuyGoldBtn");
    costText = FindCom<platform::Text>("BuyGoldBtn/gold");
    equipBtn = Find("EquipBtn");
    aDBtn = Find("ADBtn");
    Show(equip, false);
    Show(check, false);

    if (scrollRect) {
        // The carousel stays still until the controller calls SetScrollUpdate(true) on opening.
        scrollRect->SetEnabled(false);
        scrollRect->onValueChanged.AddListener([this](glm::vec2) { WrapContent(); });
        scrollRect->onInertiaStopped.AddListener([this] { SnapToMiddle(); });
    } else {
        platform::Logf(platform::LogLevel::Error, kTag, "no carousel \"EquipList\"");
    }

    // The action buttons act on the centred weapon.
    auto wire = [this](platform::Node* n, SceneEquipMes id, bool coinSound) {
        auto* button = n ? n->GetComponent<platform::Button>() : nullptr;
        if (!button) return;
        // The lambda captures the view, not the index, so lastMiddleIndex is read at the moment of
        // the tap. Before the first centring it is −1, which the controller's RowAt turns down.
        button->onClick.AddListener([this, id, coinSound] {
            if (coinSound) AudioMgr::Instance()->PlayOneShot(ShotName::Gold);
            SendIndex(id, lastMiddleIndex);
        });
    };
    wire(equipBtn, SceneEquipMes::EquipClick, false);
    wire(aDBtn, SceneEquipMes::ADClick, false);
    wire(buyBtn, SceneEquipMes::BuyClick, true);
    WireButton("close", MsgId(SceneEquipMes::CloseClick));
    WireButton("back", MsgId(SceneEquipMes::SceneEquipBackClick));
}

SceneEquipItem* SceneEquipView::Item(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= lists.size()) return nullptr;
    return dynamic_cast<SceneEquipItem*>(lists[static_cast<size_t>(index)].get());
}

void SceneEquipView::CreateItems() {
    platform::Node* content = Content();
    if (!content) return;
    // Without the template the list stays empty, and the controller calls CreateItems again on the
    // next opening.
    auto tmpl = LoadMgr::Load<platform::Template>(kItemPath);
    if (!tmpl) {
        platform::Logf(platform::LogLevel::Error, kTag, "cell template missing: {}", kItemPath);
        return;
    }
    const std::vector<EquipList*> rows = EquipListMgr::Instance()->GetData();
    lists.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        platform::Node* node = tmpl->Instantiate(content, false);
        if (!node) continue;
        node->SetName("Item" + std::to_string(rows[i]->id));
        node->SetLocalScale(1.0f);
        auto cell = std::make_shared<SceneEquipItem>(node);
        cell->SetData(static_cast<int32_t>(i), rows[i]->id, rows[i]->icon);
        lists.push_back(std::move(cell));
    }
    allItemCount = static_cast<int32_t>(lists.size());
    if (auto* rect = RectOf(content))
        rect->SetSize({ItemWidth * static_cast<float>(allItemCount), rect->Size().y});
    LayoutCells(content);
    // The start x is −388, the middle of the wrap window from −582 to −194, so the first move has
    // one cell of play either way before a wrap.
    SetContentPos({kStartX, scrollRect ? scrollRect->ContentPosition().y : 0.0f});
}

void SceneEquipView::SetButtonState(EquipItem::UnlockType kind) {
    using K = EquipItem::UnlockType;
    // Each case sets all four widgets, so nothing shown for the previous weapon is left over.
    switch (kind) {
        case K::AD:
        case K::Buy:
        case K::Equip:
        case K::Equiped:
            Show(aDBtn, kind == K::AD);
            Show(buyBtn, kind == K::Buy);
            Show(equipBtn, kind == K::Equip);
            Show(equiped, kind == K::Equiped);
            break;
        case K::Fragment:
        case K::FragmentEquip:
            Show(aDBtn, false);
            Show(buyBtn, false);
            Show(equipBtn, false);
            Show(equiped, false);
            break;
    }
}

void SceneEquipView::SetName(int32_t id) {
    const WeaponTexts texts = WeaponTextsOf(id);
    SetText(name, texts.name);
    SetText(describe, texts.describe);
}

// Also shows the text again, because HideProgress switches off the node and not just its content.
void SceneEquipView::SetProgress(int32_t p, int32_t need) {
    SetText(progress, std::to_string(p) + "/" + std::to_string(need));
    if (progress) Show(progress->GetNode(), true);
}

void SceneEquipView::HideProgress() {
    if (progress) Show(progress->GetNode(), false);
}

void SceneEquipView::SetCost(int32_t cost) { SetText(costText, std::to_string(cost)); }

void SceneEquipView::SetEquipMarker(SceneEquipItem* cell) { MoveMarker(equip, cell); }

void SceneEquipView::SetCheckFrame(SceneEquipItem* cell) { MoveMarker(check, cell); }

void SceneEquipView::ToMiddle(SceneEquipItem* cell) {
    platform::Node* viewport = scrollRect ? scrollRect->Viewport() : nullptr;
    if (!cell || !cell->RowNode() || !viewport) return;
    // The content has to move by half the screen width minus the cell's present x. With a half
    // width of 500, content at −388 and the cell at 600, the target is 500 + (−388 − 600) = −488,
    // which is 100 further left.
    const float xc = DIYTool::GetRectPosToOtherRect(viewport, cell->RowNode()).x;
    const glm::vec2 content = scrollRect->ContentPosition();
    backPos = {AppConstant::ResolutionWidth * 0.5f + (content.x - xc), content.y};
    NewChecked = cell;
    Back = true;
}

void SceneEquipView::SetScrollUpdate(bool on) {
    scrollUpdate_ = on;
    if (scrollRect) {
        // Leftover inertia is dropped before the carousel is disabled, so an old glide does not
        // resume when it is enabled again.
        if (!on) scrollRect->StopMovement();
        scrollRect->SetEnabled(on);
    }
}

void SceneEquipView::UpdateCentring() {
    if (!Back || !scrollRect) return;
    const glm::vec2 content = scrollRect->ContentPosition();
    // Each frame covers a fifth of the remaining way, so the move slows down as it nears the
    // target. From 194 away the rest is 155.2, then 124.2, and falls under CentreDone in the 17th
    // frame.
    SetContentPos(content + (backPos - content) * CentreStep);
    // The wrap may have moved the target with the content.
    if (std::fabs(scrollRect->ContentPosition().x - backPos.x) >= CentreDone) return;
    SetContentPos(backPos);
    Back = false;
    // The old cell shrinks before the new one grows. When both are the same cell, the other order
    // would leave it at normal size.
    if (BeChecked && BeChecked->RowNode()) BeChecked->RowNode()->SetLocalScale(1.0f);
    if (NewChecked && NewChecked->RowNode()) NewChecked->RowNode()->SetLocalScale(CheckedScale);
    BeChecked = NewChecked;
    // Centring the same cell again sends nothing, since its texts and button are already up.
    if (BeChecked && BeChecked->listIndex != lastMiddleIndex) {
        lastMiddleIndex = BeChecked->listIndex;
        SendIndex(SceneEquipMes::CheckOne, lastMiddleIndex);
    }
}

void SceneEquipView::WrapContent() {
    platform::Node* content = Content();
    // With fewer than two cells, moving one to the other end changes nothing, and shifting the
    // content would only make it jump.
    if (wrapping_ || !scrollRect || !content || content->ChildCount() < 2) return;
    glm::vec2 p = scrollRect->ContentPosition();
    bool moved = false;
    // One cell per step; a far jump takes several.
    while (p.x < -3.0f * ItemWidth || p.x > -ItemWidth) {
        const auto& children = content->Children();
        // Take content at −600 with cells A B C D. A goes to the end and x becomes −406; B, which
        // stood at 291 − 600 = −309, now stands at 97 − 406 = −309, so nothing shifts on screen.
        // backPos moves by the same 194, or a centring under way would head for a place one cell
        // off. The window is two cells wide, so one step cannot overshoot to its other side.
        if (p.x < -3.0f * ItemWidth) {
            children.front()->SetAsLastSibling();
            p.x += ItemWidth;
            backPos.x += ItemWidth;
        } else {
            children.back()->SetAsFirstSibling();
            p.x -= ItemWidth;
            backPos.x -= ItemWidth;
        }
        moved = true;
    }
    if (!moved) return;
    LayoutCells(content);
    // Setting the position calls this method again through onValueChanged; the flag makes that
    // inner call return at once.
    wrapping_ = true;
    scrollRect->SetContentPosition(p);
    wrapping_ = false;
}

void SceneEquipView::SnapToMiddle() {
    platform::Node* self = Ui();
    if (!self) return;
    for (size_t i = 0; i < lists.size(); ++i) {
        SceneEquipItem* cell = Item(static_cast<int32_t>(i));
        if (!cell || !cell->RowNode()) continue;
        // Measured in the picker's own rectangle, where 0 is the middle; a cell counts as central
        // when it is less than 97 away.
        const float x = DIYTool::GetRectPosToOtherRect(self, cell->RowNode()).x;
        if (std::fabs(x) < ItemWidth * 0.5f) {
            ToMiddle(cell);
            return;
        }
    }
}

float SceneEquipView::ContentX() const { return scrollRect ? scrollRect->ContentPosition().x : 0.0f; }

void SceneEquipView::SetContentPos(glm::vec2 p) {
    if (scrollRect) scrollRect->SetContentPosition(p);
}

float SceneEquipView::CellMiddleOffset(const SceneEquipItem* cell) const {
    platform::Node* self = Ui();
    // A missing cell or view also gives 0, so the result alone does not prove that a cell is
    // centred.
    if (!cell || !self) return 0.0f;
    return DIYTool::GetRectPosToOtherRect(self, cell->RowNode()).x;
}

void SceneEquipView::ApplyLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    const std::string equipText = lang->GetString(LanguageID::button_equip);
    SetText(FindCom<platform::Text>("EquipBtn/Text"), equipText);
    // The ad button carries the same word as the equip button, while "close" reads as play because
    // it starts the run.
    SetText(FindCom<platform::Text>("ADBtn/Text"), equipText);
    SetText(FindCom<platform::Text>("close/Text"), lang->GetString(LanguageID::button_play));
    SetText(FindCom<platform::Text>("title"), lang->GetString(LanguageID::items_weapon));
}
