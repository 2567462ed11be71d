/*
 * Builds the shop's rows from the weapon table and keeps the look of list, title and tabs in step
 * with the selection. InitCommponent has to run first, since it stores the nodes and resting
 * positions used later; CreateItems then fills `lists`, which the selecting, equipping and
 * language methods read by index. Two indices carry state between calls, the selected row and the
 * row with the equipped marker, and they can differ. The save is not touched here: EquipViewCtrl
 * works out what is owned and calls in with the result.
 */
#include "economy/EquipView.h"

#include "config/EquipList.h"
#include "config/LanguageMgr.h"
#include "economy/WeaponTexts.h"
#include "frame/AtlasMgr.h"
#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/core/Log.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiLayout.h"

namespace {

constexpr std::string_view kTag = "EquipView";
constexpr std::string_view kItemPath = "Prefabs/UI/EquipUI/EquipItem";
constexpr float kRowSpacing = 16.0f;
// Tab areas out of use are moved to this x rather than deactivated.
constexpr float kParkX = -5000.0f;

void SetText(platform::Node* n, const std::string& text) {
    auto* t = n ? n->GetComponent<platform::Text>() : nullptr;
    if (t) t->text = text;
}

platform::RectTransform* RectOf(platform::Node* n) {
    return n ? n->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// The suffix completes a sprite name, so quality 3 gives "BGEpic" and "SignEpic". The mixed upper
// and lower case is part of those names and has to stay. Row frames and the title both come
// through here, which keeps their look the same for one weapon.
QualityLook QualityLookOf(int32_t quality) {
    switch (quality) {
        case 1:
            return {"excellent", LanguageID::rarity_excellent};
        case 2:
            return {"cherished", LanguageID::rarity_cherished};
        case 3:
            return {"Epic", LanguageID::rarity_epic};
        case 4:
            return {"Legendary", LanguageID::rarity_legendary};
        default:
            return {};
    }
}

platform::Node* EquipView::_root() const { return CommonComs::MainUIRoot; }

void EquipView::InitCommponent() {
    // Without the node the stand point stays at the origin.
    if (platform::Node* stand = Find("ShowEquip")) ShowEquipPos = stand->Position();
    titleBG = Find("titleBG");
    titleBGImage = titleBG ? titleBG->GetComponent<platform::Image>() : nullptr;
    leftImage = FindCom<platform::Image>("titleBG/leftImage");
    titleText = FindCom<platform::Text>("titleBG/titleText");
    Switch = Find("Switch");
    EquipBtn = FindCom<platform::Button>("Switch/Equip");
    SceneBtn = FindCom<platform::Button>("Switch/Scene");
    FragmentBtn = FindCom<platform::Button>("Switch/Fragment");
    OreBtn = Find("Switch/TopTitle/OreBtn");
    SetScrollView(Find("Scroll View"));
    SetContent(Find("Scroll View/Viewport/Content"));
    SetRecContent(Content());
    SceneViewport = Find("Scroll View/SceneViewport");
    SceneImage = Find("SceneImage");
    if (auto* list = RectOf(Find("Scroll View/Viewport")))
        listPos_ = glm::vec3(list->AnchoredPosition(), 0.0f);
    // Both resting places are read before a tab switch can move anything, because EquipClick
    // writes them back later.
    if (auto* title = RectOf(titleBG)) titlePos_ = glm::vec3(title->AnchoredPosition(), 0.0f);

    // The click travels as a message to EquipViewCtrl::ProcessEvent. It does not run
    // EquipView::EquipClick, which the controller calls itself when the shop opens.
    WireButton("Switch/Equip", static_cast<uint16_t>(EquipMes::EquipClick));
    WireButton("Switch/TopTitle/OreBtn", static_cast<uint16_t>(SongMes::OreClick));
    // Scenes never change a run, so their tab is not offered; the fragment tab shrinks away.
    if (SceneBtn) SceneBtn->GetNode()->SetActive(false);
    if (FragmentBtn) FragmentBtn->GetNode()->SetLocalScale(0.0f);
    if (SceneImage) SceneImage->SetActive(false);
}

EquipItem* EquipView::Item(int32_t index) const {
    // The negative test comes before the cast, which would turn -1 into a huge index. Callers may
    // therefore pass -1 for "no row" and get null.
    if (index < 0 || static_cast<size_t>(index) >= lists.size()) return nullptr;
    return dynamic_cast<EquipItem*>(lists[static_cast<size_t>(index)].get());
}

// Appends to `lists` without clearing it, so it must run on an empty list; a second run would
// double the rows. If the template fails to load the list stays empty, and the controller tries
// again at the next opening.
void EquipView::CreateItems() {
    platform::Node* content = Content();
    if (!content) return;
    auto tmpl = LoadMgr::Load<platform::Template>(kItemPath);
    if (!tmpl) {
        platform::Logf(platform::LogLevel::Error, kTag, "row template missing: {}", kItemPath);
        return;
    }
    const std::vector<EquipList*> rows = EquipListMgr::Instance()->GetData();
    lists.reserve(rows.size());
    float y = 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const EquipList& row = *rows[i];
        platform::Node* node = tmpl->Instantiate(content, false);
        if (!node) continue;
        node->SetName("EquipItem" + std::to_string(row.id));
        auto item = std::make_shared<EquipItem>(node);
        item->SetData(static_cast<int32_t>(i), row.id, row.unlock, row.cost, row.icon, row.equipName,
                      row.describe);
        // The icon's frame tells the rarity before the name is read.
        if (auto* frame = item->iconBg ? item->iconBg->GetComponent<platform::Image>() : nullptr) {
            frame->sprite = AtlasMgr::Instance()->GetEquipSprite("BG" + QualityLookOf(row.quality).suffix);
        }
        // Hidden rows take no place in the list.
        if (auto* rect = RectOf(node); rect && !item->Hidden()) {
            // Rows stack downwards, so y is negated. With rows 100 high the first three sit at 0,
            // -116 and -232.
            rect->SetAnchoredPosition({item->selfPosx(), -y});
            y += rect->Size().y + kRowSpacing;
        }
        // Hidden rows are stored too, which keeps a list index equal to the position in the table.
        lists.push_back(std::move(item));
    }
    // The content takes the summed height, including the gap after the last row: three rows of 100
    // give 348. It is set before the layout pass so that the pass sees the final size.
    if (auto* rect = RectOf(content)) rect->SetSize({rect->Size().x, y});
    platform::LayoutSubtree(content);
}

void EquipView::SetTitle(int32_t quality) {
    const QualityLook look = QualityLookOf(quality);
    if (titleBGImage) titleBGImage->sprite = AtlasMgr::Instance()->GetEquipSprite("BG" + look.suffix);
    if (leftImage) leftImage->sprite = AtlasMgr::Instance()->GetEquipSprite("Sign" + look.suffix);
    if (titleText)
        titleText->text = look.title ? LanguageMgr::Instance()->GetString(*look.title) : std::string();
}

// The old marker goes off before the new one comes on, so passing the same index again leaves it
// on and repeats the pulse. An old row that is not owned is left as it is.
void EquipView::EquipWeapon(int32_t index) {
    if (EquipItem* old = Item(lastEquipIndex); old && old->IsOwned()) old->ShowEquiped(false, false);
    if (EquipItem* row = Item(index)) row->ShowEquiped(true, true);
    lastEquipIndex = index;
}

// The frame is switched on before the comparison, so selecting the same row again still restores
// it. Going from row 2 to row 5 turns 5 on and 2 off, stores 5 and returns true, which tells the
// caller to run the effects of a new selection.
bool EquipView::SelectItem(int32_t index) {
    EquipItem* row = Item(index);
    if (row) row->SetCheck(true);
    if (index == lastItemIndex) return false;
    if (EquipItem* old = Item(lastItemIndex)) old->SetCheck(false);
    lastItemIndex = index;
    return true;
}

void EquipView::PlayTitleAnim() {
    namespace tw = platform::tween;
    if (leftImage) {
        platform::Node* badge = leftImage->GetNode();
        // A pulse still running from a quick earlier selection would fight over the scale, so it
        // is stopped before the new start value is set.
        tw::KillTweensOf(badge);
        badge->SetLocalScale(0.7f);
        tw::Sequence::Create()
            .Append(tw::ScaleTo(badge, 1.1f, 0.15f))
            .Append(tw::ScaleTo(badge, 1.0f, 0.1f))
            .SetLink(badge->Handle());
    }
    if (titleBG) {
        tw::KillTweensOf(titleBG);
        titleBG->SetLocalScale(0.7f);
        tw::ScaleTo(titleBG, 1.0f, 0.1f).SetLink(titleBG->Handle());
        if (titleBGImage) {
            // The fade from half to full opacity takes 0.3 seconds and so outlasts the 0.1 second
            // scale.
            titleBGImage->SetAlpha(0.5f);
            platform::Image* image = titleBGImage;
            tw::PropertyTo(
                titleBG->Handle(), [image] { return image->Alpha(); },
                [image](const float& a) { image->SetAlpha(a); }, 1.0f, 0.3f);
        }
    }
    if (titleText) {
        platform::Node* text = titleText->GetNode();
        tw::KillTweensOf(text);
        text->SetLocalScale(0.7f);
        tw::ScaleTo(text, 1.0f, 0.1f).SetLink(text->Handle());
    }
}

void EquipView::EquipClick() {
    if (auto* list = RectOf(Find("Scroll View/Viewport"))) list->SetAnchoredPosition(glm::vec2(listPos_));
    if (auto* title = RectOf(titleBG)) title->SetAnchoredPosition(glm::vec2(titlePos_));
    if (auto* scene = RectOf(SceneViewport)) scene->SetAnchoredPositionX(kParkX);
    if (auto* frag = RectOf(FragmentViewport)) frag->SetAnchoredPositionX(kParkX);
    // The first showing only puts the areas in place: the tab buttons and the slide-in are left
    // for later calls. The flag belongs to the view, so a view made again has its own first
    // showing.
    if (firstTabShown_) {
        firstTabShown_ = false;
        return;
    }
    // The current tab's button is disabled and the others enabled.
    if (EquipBtn) EquipBtn->SetInteractable(false);
    if (SceneBtn) SceneBtn->SetInteractable(true);
    if (FragmentBtn) FragmentBtn->SetInteractable(true);
    if (auto* scroll = ScrollView() ? ScrollView()->GetComponent<platform::ScrollRect>() : nullptr) {
        scroll->SetContent(Content());
    }
    PlayListAnmation();
}

void EquipView::SetLanguage() {
    LanguageMgr* lang = LanguageMgr::Instance();
    const std::string equip = lang->GetString(LanguageID::button_equip);
    if (EquipBtn) SetText(EquipBtn->GetNode()->Find("Text"), lang->GetString(LanguageID::items_weapon));
    if (SceneBtn) SetText(SceneBtn->GetNode()->Find("Text"), lang->GetString(LanguageID::items_scene));
    // Runs over rows that exist already, so it has to follow CreateItems; rows made afterwards
    // keep the table's texts until the next call.
    for (size_t i = 0; i < lists.size(); ++i) {
        EquipItem* row = Item(static_cast<int32_t>(i));
        if (!row) continue;
        if (row->ADBtn) SetText(row->ADBtn->Find("Text"), equip);
        if (row->EquipBtn) SetText(row->EquipBtn->Find("Text"), equip);
        // The table's English stands where the language table has no texts for the weapon.
        const WeaponTexts texts = WeaponTextsOf(row->equipID);
        if (row->name && !texts.name.empty()) row->name->text = texts.name;
        if (row->tips && !texts.describe.empty()) row->tips->text = texts.describe;
    }
}
