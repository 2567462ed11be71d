/*
 * Runs the weapon picker: it turns the screen's messages into previews, equips, purchases and ad
 * requests. A tap goes to SceneEquipItemClick, which puts the weapon in the hand and starts the
 * centring; Tick advances it while IsOpen, and the view reports a new middle cell to CheckOne,
 * which picks the button and texts. Plain equips, purchases and completed ad progress end in
 * EquipWeapon. The hand may hold a weapon that is only previewed, so both ways out, CloseClick and
 * SceneEquipBackClick, call ApplyEquipped to bring back the saved one.
 */
#include "economy/SceneEquipViewCtrl.h"

#include <algorithm>
#include <any>

#include "config/EquipList.h"
#include "economy/CoinsViewCtrl.h"
#include "economy/PurchaseConfirm.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "platform/core/Log.h"
#include "player/PlayerLogic.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/PatternViewCtrl.h"
#include "ui/PatternViewCtrl1.h"

namespace {

constexpr std::string_view kTag = "SceneEquipView";
using Kind = EquipItem::UnlockType;

// Turns a table index into its row, or null when out of range, which covers the −1 sent before any
// cell was centred.
const EquipList* RowAt(int32_t index) {
    const std::vector<EquipList*> rows = EquipListMgr::Instance()->GetData();
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    return rows[static_cast<size_t>(index)];
}

// A record alone is not ownership: a weapon may have one with isGet still unset.
bool Owned(int32_t id) {
    const EquipData* record = EquipDataMgr::Instance()->Find(id);
    return record && record->isGet == 1;
}

int32_t EquippedID() { return EquipDataMgr::Instance()->data().equipID; }

// The weapon in the player's hand and at the start line.
void InHand(int32_t id) {
    PlayerLogic* player = PlayerLogic::Instance();
    // Changes what is seen, not what is saved; storing the choice is left to
    // EquipDataMgr::Equipped.
    player->PreviewEquip(id);
    if (Sword* sword = player->sword()) sword->ChangeSwordByIndex(id);
}

// The saved weapon back in the hand and on the thrown model's start.
void ApplyEquipped() {
    PlayerLogic* player = PlayerLogic::Instance();
    player->ChangeEquip();
    if (Sword* sword = player->sword()) sword->ChangeSwordByIndex(EquippedID());
}

}  // namespace

SceneEquipViewCtrl::SceneEquipViewCtrl() {
    UIManager::RegisterView<SceneEquipView>(UIView::SceneEquipView);
    // The scheduler keeps the step for the process; a retired controller's step finds
    // IsOpen false (or no view) and does nothing.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float) { Tick(); });
    }
}

void SceneEquipViewCtrl::ProcessEvent(const MessageBody& m) {
    // Messages that need an index are dropped when they carry none.
    const std::optional<int32_t> index = m.IntAt();
    switch (static_cast<SceneEquipMes>(m.msgId)) {
        case SceneEquipMes::CheckOne:
            if (index) CheckOne(*index);
            break;
        case SceneEquipMes::ItemClick:
            if (!m.objs.empty()) {
                // The pointer form of any_cast yields null on a payload of another type instead of
                // throwing.
                if (auto* const* cell = std::any_cast<SceneEquipItem*>(&m.objs.front()))
                    SceneEquipItemClick(*cell);
            }
            break;
        case SceneEquipMes::EquipClick:
            if (index) EquipClick(*index);
            break;
        case SceneEquipMes::ADClick:
            if (index) ADClick(*index);
            break;
        case SceneEquipMes::BuyClick:
            if (index) BuyClick(*index);
            break;
        case SceneEquipMes::ADRefesh:
            ADRefesh();
            break;
        case SceneEquipMes::CloseClick:
            CloseClick();
            break;
        case SceneEquipMes::SceneEquipBackClick:
            SceneEquipBackClick();
            break;
        default:
            // EquipRefesh and BuyRefesh are registered only.
            break;
    }
}

void SceneEquipViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    SceneEquipView* view = GetSceneEquipView();
    if (!view) return;
    // A view made again (the screens were reset) needs its cells again.
    if (FirstOpen || view->lists.empty()) {
        FirstOpen = false;
        view->CreateItems();
    }
    // Needs the cells made above, since it looks for the equipped weapon among them.
    RefeshEquipList();
    view->SetScrollUpdate(true);
    IsOpen = true;
    GameRunViewCtrl::Instance()->SetGuideState(false);
}

void SceneEquipViewCtrl::CloseFrom() {
    if (SceneEquipView* view = GetSceneEquipView()) view->SetScrollUpdate(false);
    EquipDataMgr::Instance()->WriteData();
    ViewCtrl::CloseFrom();
}

void SceneEquipViewCtrl::DisposeFrom() {
    IsOpen = false;
    ViewCtrl::DisposeFrom();
}

void SceneEquipViewCtrl::SetLanguage() {
    SceneEquipView* view = GetSceneEquipView();
    if (!view) return;
    // Before the first centring there is no middle cell; the name is then skipped, but the buttons
    // are still translated.
    if (const SceneEquipItem* cell = view->Item(view->lastMiddleIndex)) view->SetName(cell->ID);
    view->ApplyLanguage();
}

void SceneEquipViewCtrl::RefeshEquipList() {
    SceneEquipView* view = GetSceneEquipView();
    if (!view) return;
    const int32_t equipped = EquippedID();
    for (size_t i = 0; i < view->lists.size(); ++i) {
        SceneEquipItem* cell = view->Item(static_cast<int32_t>(i));
        if (!cell || cell->ID != equipped) continue;
        view->SetEquipMarker(cell);
        // Goes through the tap handler so that the selection frame, the hand and the centring are
        // set up as for a real tap.
        SceneEquipItemClick(cell);
        // Described at once: while it glides to the middle the screen would otherwise show
        // its stand-in texts, or the weapon it was left on.
        CheckOne(cell->listIndex);
        return;
    }
    platform::Logf(platform::LogLevel::Warning, kTag, "equipped weapon {} has no cell", equipped);
}

void SceneEquipViewCtrl::SceneEquipItemClick(SceneEquipItem* cell) {
    SceneEquipView* view = GetSceneEquipView();
    // Only a cell of the picker as it is now (a message may outlive a remade view).
    if (!view || !cell || std::none_of(view->lists.begin(), view->lists.end(), [cell](const auto& item) {
            return item.get() == cell;
        })) {
        return;
    }
    // A repeated tap on the chosen cell ends here, without sound or a new centring.
    if (cell->listIndex == ChcekIndex) return;
    ChcekIndex = cell->listIndex;
    AudioMgr::Instance()->BtnSoun();
    view->SetCheckFrame(cell);
    view->ToMiddle(cell);
    // Tapping an owned weapon equips it at once, with no need for the equip button. One not owned
    // is only shown in the hand, and the equipped marker stays where it was.
    if (Owned(cell->ID)) {
        EquipDataMgr::Instance()->Equipped(cell->ID);
        view->SetButtonState(Kind::Equiped);
        InHand(cell->ID);
        view->SetEquipMarker(cell);
    } else {
        InHand(cell->ID);
    }
}

void SceneEquipViewCtrl::CheckOne(int32_t index) {
    SceneEquipView* view = GetSceneEquipView();
    const EquipList* row = RowAt(index);
    if (!view || !row) return;
    const int32_t id = row->id;
    bool adProgress = false;
    // The saved state comes before the table: a weapon sold for coins shows Equiped or Equip once
    // owned, and its unlock kind counts only until then.
    if (id == EquippedID()) {
        view->SetButtonState(Kind::Equiped);
    } else if (Owned(id)) {
        view->SetButtonState(Kind::Equip);
    } else {
        switch (static_cast<Kind>(row->unlock)) {
            case Kind::AD:
                view->SetButtonState(Kind::AD);
                // For this kind the row's cost is a number of ads, not coins: progress 1 with cost
                // 3 reads "1/3".
                view->SetProgress(EquipDataMgr::Instance()->GetProgress(id), row->cost);
                adProgress = true;
                break;
            case Kind::Buy:
                view->SetButtonState(Kind::Buy);
                view->SetCost(row->cost);
                break;
            case Kind::Equip:
                view->SetButtonState(Kind::Equip);
                break;
            case Kind::Fragment:
            case Kind::FragmentEquip:
                view->SetButtonState(static_cast<Kind>(row->unlock));
                break;
            default:
                break;
        }
    }
    // Takes away the count left by an ad weapon that was centred before.
    if (!adProgress) view->HideProgress();
    view->SetName(id);
}

void SceneEquipViewCtrl::EquipClick(int32_t index) { EquipWeapon(index); }

void SceneEquipViewCtrl::ADClick(int32_t index) {
    const EquipList* row = RowAt(index);
    if (!row || !GetSceneEquipView()) return;
    // Nothing is granted or counted here; ADRefesh reads the stored progress when its message
    // comes.
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::GetEquip, row->id);
}

void SceneEquipViewCtrl::BuyClick(int32_t index, bool confirmed) {
    const EquipList* row = RowAt(index);
    if (!row || !GetSceneEquipView()) return;
    // Too few coins also skip the question, so the attempt goes on to the failed payment and the
    // coin offer below.
    if (!confirmed && !Owned(row->id) && PurchaseNeedsConfirm(row->cost)) {
        ConfirmPurchase(row->id, row->cost, [index] {
            // The picker may have closed while the question was up.
            if (HasInstance() && Instance()->IsOpen) Instance()->BuyClick(index, true);
        });
        return;
    }
    // An owned weapon is never charged again; the coins and the weapon reach the disk
    // together, before it is shown equipped.
    SaveStep step;
    if (!Owned(row->id)) {
        // The weapon is granted only after the payment succeeds; a failed one opens the coin offer
        // and ends here.
        if (!UserDataCtrl::Instance()->Buy(row->cost)) {
            platform::Logf(platform::LogLevel::Info, kTag, "weapon {} costs {}: not enough coins", row->id,
                           row->cost);
            CoinsViewCtrl::Instance()->OpenFrom();
            return;
        }
        step.Name(fmt::format("{} coins paid for weapon {}", row->cost, row->id));
        EquipDataMgr::Instance()->GetAEquip(row->id);
    }
    step.Then([this, index] {
        // The view is looked up anew, as it may be gone by the time this step runs.
        if (GetSceneEquipView()) EquipWeapon(index);
    });
}

void SceneEquipViewCtrl::ADRefesh() {
    SceneEquipView* view = GetSceneEquipView();
    if (!view) return;
    const int32_t index = view->lastMiddleIndex;
    const EquipList* row = RowAt(index);
    if (!row) return;
    const int32_t p = EquipDataMgr::Instance()->GetProgress(row->id);
    // With cost 3, progress 2 only updates the text to "2/3"; at 3 the weapon is granted and
    // equipped.
    if (p < row->cost) {
        view->SetProgress(p, row->cost);
        return;
    }
    SaveStep step(fmt::format("weapon {} owned", row->id));
    // A repeated message with full progress must not grant the weapon twice.
    if (!Owned(row->id)) EquipDataMgr::Instance()->GetAEquip(row->id);
    step.Then([this, index] {
        SceneEquipView* shown = GetSceneEquipView();
        if (!shown) return;
        shown->SetButtonState(Kind::Equip);
        shown->HideProgress();
        EquipWeapon(index);
    });
}

void SceneEquipViewCtrl::CloseClick() {
    GameRunViewCtrl* run = GameRunViewCtrl::Instance();
    run->SetGuideState(false);
    GameLogic::Instance()->GameStart();
    IsOpen = false;
    run->HidePauseWnd();
    // A weapon that was only previewed must not go into the run, so the saved one returns to the
    // hand before the picker is disposed of.
    ApplyEquipped();
    DisposeFrom();
    // Asking HasInstance first avoids creating a controller merely to dispose of it.
    if (PatternViewCtrl::HasInstance()) PatternViewCtrl::Instance()->DisposeFrom();
    if (PatternViewCtrl1::HasInstance()) PatternViewCtrl1::Instance()->DisposeFrom();
    // Coins may have been spent in the picker, so the user data is written along with the weapon
    // data.
    UserDataCtrl::Instance()->WriteData();
    EquipDataMgr::Instance()->WriteData();
}

void SceneEquipViewCtrl::SceneEquipBackClick() {
    // Cleared first, so Tick stops moving the carousel while the run screen comes back.
    IsOpen = false;
    ApplyEquipped();
    GameRunViewCtrl* run = GameRunViewCtrl::Instance();
    run->ShowEquipClick(true);
    run->SetGuideState(true);
    PatternViewCtrl1::Instance()->OpenFrom();
    // Comes last and also writes the weapon data, so an equip made by a tap is stored on this way
    // out too.
    CloseFrom();
}

void SceneEquipViewCtrl::Tick() {
    if (!IsOpen) return;
    if (SceneEquipView* view = GetSceneEquipView()) view->UpdateCentring();
}

// The common end of every equip by button. It does not check ownership; BuyClick and ADRefesh
// grant the weapon before they call it.
void SceneEquipViewCtrl::EquipWeapon(int32_t index) {
    SceneEquipView* view = GetSceneEquipView();
    const EquipList* row = RowAt(index);
    if (!view || !row) return;
    // Storing is skipped when the weapon is already the saved one, but the button, hand and marker
    // are refreshed all the same.
    if (EquippedID() != row->id) EquipDataMgr::Instance()->Equipped(row->id);
    view->SetButtonState(Kind::Equiped);
    InHand(row->id);
    view->SetEquipMarker(view->Item(index));
}
