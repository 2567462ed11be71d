/*
 * Turns row clicks and ad results into changes of the weapon save, then brings the rows, the title
 * and the 3-D preview in line with it. Messages enter through ProcessEvent and go to one handler
 * each, and most handlers end in ItemClick, the common path for selecting a row. Opening builds
 * the rows if needed, selects the equipped weapon, then copies ownership and progress from the
 * save onto the rows. Payment and ownership are written inside a SaveStep, and the row changes to
 * owned from that step's callback.
 */
#include "economy/EquipViewCtrl.h"

#include "config/Legendweapon_list.h"
#include "economy/CoinsViewCtrl.h"
#include "economy/PurchaseConfirm.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "save/EquipDataMgr.h"
#include "save/OreDataMgr.h"
#include "save/SaveStep.h"
#include "save/SceneDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"
#include "ui/MainViewCtrl.h"

namespace {

constexpr std::string_view kTag = "EquipView";

EquipList* RowOf(int32_t id) { return EquipListMgr::Instance()->GetSingleData(id); }

}  // namespace

// The argument differs by message: ItemClick and InstallClick carry a row index, while ADClick,
// BuyClick and ADRefesh carry a weapon id. A message without its integer is dropped.
void EquipViewCtrl::ProcessEvent(const MessageBody& m) {
    if (!Opening) return;
    const std::optional<int32_t> arg = m.IntAt();
    switch (static_cast<EquipMes>(m.msgId)) {
        case EquipMes::ItemClick:
            if (arg) ItemClick(*arg);
            break;
        case EquipMes::ADClick:
            if (arg) ADClick(*arg);
            break;
        case EquipMes::InstallClick:
            if (arg) InstallClick(*arg);
            break;
        case EquipMes::BuyClick:
            if (arg) BuyClick(*arg);
            break;
        case EquipMes::ADRefesh:
            if (arg) ADRefesh(*arg);
            break;
        case EquipMes::EquipClick:
            // The tab's own click; the shop's openings stay silent (the menu plays its button).
            AudioMgr::Instance()->PlayOneShot(ShotName::Btn1);
            ShowPreview(EquipDataMgr::Instance()->data().equipID);
            if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->SetMianSwitch(MainSwitch::Equip);
            break;
        default:
            // The scene and fragment tabs are not offered.
            break;
    }
}

// The order matters. Rows must exist before one can be selected, and RefreshFromSave needs them to
// write on. `Opening` is set last, so messages arriving during the set-up are ignored.
void EquipViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    EquipView* view = GetEquipView();
    if (!view) return;
    // A view made again (the screens were reset) needs its rows again.
    if (firstOpen || view->lists.empty()) {
        firstOpen = false;
        view->CreateItems();
        SetLanguage();
    }
    // The automatic selection is silent.
    MainViewCtrl::Instance()->Play = false;
    const int32_t equipped = EquipDataMgr::Instance()->data().equipID;
    const int32_t index = IndexOfID(equipped);
    // If this row was selected already, ItemClick skips its effects, so the preview is requested
    // separately below.
    if (index >= 0) ItemClick(index);
    ShowPreview(equipped);
    view->EquipClick();
    // A weapon owned only through its save record becomes an owned row here. On a first opening
    // the ItemClick above therefore just selects it, and the equipped marker comes from this call.
    RefreshFromSave();
    Opening = true;
}

void EquipViewCtrl::RestoreStand() {
    // The instance is tested before it is used, so a dialog may call this when the shop was never
    // made.
    if (!HasInstance() || !Instance()->Opening || !PreviewEquip::HasInstance()) return;
    PreviewEquip::Instance()->ShowEquip();
}

void EquipViewCtrl::CloseFrom() {
    // Cleared first, so messages sent while the screen closes are no longer handled.
    Opening = false;
    ViewCtrl::CloseFrom();
    SceneDataCtrl::Instance()->WriteData();
    EquipDataMgr::Instance()->WriteData();
}

void EquipViewCtrl::SetLanguage() {
    EquipView* view = GetEquipView();
    if (!view) return;
    view->SetLanguage();
    // The title of the selected weapon in the new language.
    if (const EquipItem* row = view->Item(view->lastItemIndex)) {
        const EquipList* data = RowOf(row->equipID);
        view->SetTitle(data ? data->quality : 0);
    }
}

void EquipViewCtrl::RefreshEquip() {
    EquipView* view = GetEquipView();
    if (!view) return;
    const int32_t equipped = EquipDataMgr::Instance()->data().equipID;
    const int32_t index = IndexOfID(equipped);
    if (index >= 0) ItemClick(index);
    ShowPreview(equipped);
}

// The save changes even when there is no view or no row for the weapon; the return below skips
// just the display part.
void EquipViewCtrl::ChangeInstallClick(int32_t equipID) {
    EquipDataMgr::Instance()->Equipped(equipID);
    EquipView* view = GetEquipView();
    const int32_t index = IndexOfID(equipID);
    if (!view || index < 0) return;
    if (EquipItem* row = view->Item(index); row && EquipDataMgr::Instance()->Find(equipID) &&
                                            EquipDataMgr::Instance()->Find(equipID)->isGet == 1) {
        // The row must count as owned before ItemClick, which equips a newly selected row only
        // when IsOwned holds.
        row->SetButtonState(EquipItem::UnlockType::Equip);
        row->HideSlider();
    }
    view->EquipWeapon(index);
    ItemClick(index);
}

// Selecting an owned weapon also equips it, while one not yet owned is merely previewed. The equip
// choice is not written to disk here; CloseFrom does that. Clicking the selected row again does no
// more than refresh its frame.
void EquipViewCtrl::ItemClick(int32_t index) {
    EquipView* view = GetEquipView();
    EquipItem* row = view ? view->Item(index) : nullptr;
    if (!row) {
        platform::Logf(platform::LogLevel::Warning, kTag, "no row {}", index);
        return;
    }
    if (view->SelectItem(index)) {
        const EquipList* data = RowOf(row->equipID);
        if (MainViewCtrl::Instance()->Play && data && !data->soundName.empty()) {
            AudioMgr::Instance()->PlayOneShot(data->soundName);
        }
        view->SetTitle(data ? data->quality : 0);
        if (row->IsOwned()) {
            view->EquipWeapon(index);
            EquipDataMgr::Instance()->Equipped(row->equipID);
        }
        ShowPreview(row->equipID);
        row->PlaySelectAnim();
        view->PlayTitleAnim();
    }
    // A caller that wants silence clears `Play` just before the call, and this makes it last for
    // one selection.
    MainViewCtrl::Instance()->Play = true;
    NowItemIndex = index;
}

// No progress is counted here. The bar moves when ADRefesh arrives and reads the count from the
// save.
void EquipViewCtrl::ADClick(int32_t id) {
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::GetEquip, id);
    const int32_t index = IndexOfID(id);
    if (index >= 0) ItemClick(index);
}

void EquipViewCtrl::InstallClick(int32_t index) {
    EquipView* view = GetEquipView();
    EquipItem* row = view ? view->Item(index) : nullptr;
    if (!row) return;
    EquipDataMgr* save = EquipDataMgr::Instance();
    // The button shows once the unlock is reached; a record that missed it becomes owned here.
    if (!HasEquipByID(row->equipID)) save->GetChestEquip(row->equipID);
    save->Equipped(row->equipID);
    save->WriteData();
    row->SetButtonState(EquipItem::UnlockType::Equip);
    view->EquipWeapon(index);
    ItemClick(index);
}

// Runs twice when a price needs confirming: the first call asks and returns, the second comes from
// the answer with `confirmed` set. Every check is repeated then, so a weapon that became owned in
// between is not paid for again.
void EquipViewCtrl::BuyClick(int32_t id, bool confirmed) {
    const int32_t index = IndexOfID(id);
    EquipView* view = GetEquipView();
    EquipItem* row = view ? view->Item(index) : nullptr;
    if (!row || row->IsOwned()) return;
    const int32_t price = row->cost;
    ItemClick(index);
    if (!confirmed && PurchaseNeedsConfirm(price)) {
        // The callback captures the id, not the row, because the row may be gone by the time the
        // player answers.
        ConfirmPurchase(id, price, [id] {
            // The shop may have closed, or the weapon been won, while the question was up.
            if (HasInstance() && Instance()->Opening) Instance()->BuyClick(id, true);
        });
        return;
    }
    // The coins and the weapon reach the disk together, before the weapon shows as owned.
    SaveStep step;
    if (!UserDataCtrl::Instance()->Buy(price)) {
        platform::Logf(platform::LogLevel::Info, kTag, "weapon {} costs {}: not enough coins", id, price);
        CoinsViewCtrl::Instance()->OpenFrom();
        return;
    }
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_cost,
        {AnalyticsParam::Text(AnalyticsParamName::Coin_cost_type, CoinCostType::Weapon),
         AnalyticsParam::Integer(AnalyticsParamName::Coin_cost_value, price)});
    step.Name(fmt::format("{} coins paid for weapon {}", price, id));
    // `step` is still open at this point, which puts the weapon into the same write as the coins.
    Acquire(index);
}

void EquipViewCtrl::ADRefesh(int32_t id) {
    const int32_t index = IndexOfID(id);
    EquipView* view = GetEquipView();
    EquipItem* row = view ? view->Item(index) : nullptr;
    if (!row) return;
    const int n = EquipDataMgr::Instance()->GetProgress(id);
    // With a cost of 10, a count of 9 only moves the bar, while 10 or more makes the weapon owned.
    if (n < row->cost) {
        row->SetSlider(n, row->cost);
        return;
    }
    Acquire(index);
    ItemClick(index);
}

std::string EquipViewCtrl::GetEquipNameByID(int32_t id) {
    const EquipList* row = RowOf(id);
    return row ? row->name : std::string();
}

std::string EquipViewCtrl::GetShowEquipNameByID(int32_t id) {
    const EquipList* row = RowOf(id);
    return row ? row->showName : std::string();
}

// Returns a copy, so the caller holds no pointer into the table.
std::optional<EquipList> EquipViewCtrl::GetEquipByID(int32_t id) {
    const EquipList* row = RowOf(id);
    return row ? std::optional<EquipList>(*row) : std::nullopt;
}

std::string EquipViewCtrl::GetFragNameByID(int32_t id) {
    const Legendweapon_list* row = LegendweaponMgr::Instance()->GetSingleData(id);
    return row ? row->fullName : std::string();
}

bool EquipViewCtrl::IsEquiped(int32_t id) { return EquipDataMgr::Instance()->data().equipID == id; }

// A record alone is not ownership: a weapon part way through its ads has one too, with isGet not
// yet 1.
bool EquipViewCtrl::HasEquipByID(int32_t id) {
    const EquipData* record = EquipDataMgr::Instance()->Find(id);
    return record && record->isGet == 1;
}

// Works in two passes. The first follows the save's records and sets owned rows and ad counts. The
// second follows the rows and covers what those records cannot tell: ad weapons without a record,
// and ore weapons, whose count is kept in the ore save.
void EquipViewCtrl::RefreshFromSave() {
    EquipView* view = GetEquipView();
    if (!view) return;
    EquipDataMgr* save = EquipDataMgr::Instance();
    const int32_t equipped = save->data().equipID;
    for (const EquipData& record : save->data().equipDatas) {
        const int32_t index = IndexOfID(record.id);
        EquipItem* row = view->Item(index);
        if (!row) continue;
        if (record.isGet == 1) {
            row->SetButtonState(EquipItem::UnlockType::Equip);
            row->HideSlider();
            // The marker is set after the row's state, because EquipWeapon later switches it off
            // only on a row that is owned.
            if (record.id == equipped) view->EquipWeapon(index);
            continue;
        }
        const EquipList* data = RowOf(record.id);
        if (data && data->unlock == static_cast<int32_t>(EquipItem::UnlockType::AD)) {
            row->SetSlider(record.progress, data->cost);
        }
    }
    for (size_t i = 0; i < view->lists.size(); ++i) {
        EquipItem* row = view->Item(static_cast<int32_t>(i));
        const EquipList* data = row ? RowOf(row->equipID) : nullptr;
        if (!data || HasEquipByID(row->equipID)) continue;
        if (data->unlock == static_cast<int32_t>(EquipItem::UnlockType::AD)) {
            // Before its first ad a weapon has no record yet: none watched of its count.
            if (!save->Find(row->equipID)) row->SetSlider(0, data->cost);
        } else if (data->unlock == static_cast<int32_t>(EquipItem::UnlockType::Fragment)) {
            row->SetSlider(OreDataMgr::Instance()->GetOreNum(row->equipID), data->cost);
        }
    }
}

void EquipViewCtrl::ShowPreview(int32_t id) {
    const EquipView* view = GetEquipView();
    const glm::vec3 pos = view ? view->ShowEquipPos : glm::vec3(0.0f);
    PreviewEquip::Instance()->ShowEquip(id, pos, pos);
}

// Converts a weapon id to the list index the view works with. The result is -1 for an unknown id
// or a missing view, and Item turns that into null.
int32_t EquipViewCtrl::IndexOfID(int32_t id) const {
    const EquipView* view = GetEquipView();
    if (!view) return -1;
    for (size_t i = 0; i < view->lists.size(); ++i) {
        const EquipItem* row = view->Item(static_cast<int32_t>(i));
        if (row && row->equipID == id) return static_cast<int32_t>(i);
    }
    return -1;
}

void EquipViewCtrl::Acquire(int32_t index) {
    EquipView* view = GetEquipView();
    EquipItem* row = view ? view->Item(index) : nullptr;
    if (!row) return;
    // Coins taken or ads watched: the weapon is written at once, with them when they are in
    // the same step, and shown as owned once it is on the disk.
    SaveStep step(fmt::format("weapon {} owned", row->equipID));
    EquipDataMgr::Instance()->GetAEquip(row->equipID);
    step.Then([this, index] {
        // View and row are looked up again because the callback may run after the screen has gone.
        // The weapon is owned in the save either way.
        EquipView* shown = GetEquipView();
        EquipItem* item = shown ? shown->Item(index) : nullptr;
        if (!item) return;
        item->SetButtonState(EquipItem::UnlockType::Equip);
        item->HideSlider();
        shown->EquipWeapon(index);
    });
}
