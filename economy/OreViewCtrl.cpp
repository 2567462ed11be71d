/*
 * Connects the mining screen with the hammer, the saved data and the neighbouring screens.
 * ProcessEvent takes the screen's messages in turn: a tap swings the hammer, the hit returns to
 * the view as coins or ore, and a filled row has its weapon saved and then presented. OpenFrom
 * picks the weapons from lists kept between openings, and CloseFrom saves and leads on to the next
 * screen. IsMainView tells where the screen was opened from and decides both the tutorial and the
 * way out.
 */
#include "economy/OreViewCtrl.h"

#include <numeric>

#include "config/LanguageMgr.h"
#include "economy/EquipViewCtrl.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/uikit/Text.h"
#include "player/EffectMgr.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "save/EquipDataMgr.h"
#include "save/OreDataMgr.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "ui/AccountViewCtrl.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/MainViewCtrl.h"

namespace {

constexpr std::string_view kTag = "OreMine";
// BuildLists keeps only table rows whose `unlock` has this value.
constexpr int kOreUnlock = 3;
// Rows with this `type` also go into the tutorial's list.
constexpr int kGuideType = -1;
constexpr int kRows = 3;

}  // namespace

void OreViewCtrl::ProcessEvent(const MessageBody& message) {
    OreView* view = GetOreView();
    switch (static_cast<OreViewMes>(message.msgId)) {
        case OreViewMes::TapBtn:
            if (playerLogic) playerLogic->PlayHammerAnimator();
            break;
        case OreViewMes::CloseBtn:
            CloseFrom();
            break;
        case OreViewMes::PlayEffect:
            if (playerLogic) playerLogic->PlayDiamonEffect();
            AudioMgr::Instance()->PlayOneShot(ShotName::oreTap);
            if (view) view->PlayDiamonListAnimation();
            break;
        case OreViewMes::UpdateOreNum:
            // The answer is not used: a weapon's first ores always answer false.
            OreDataMgr::Instance()->UpdateOre(message.IntAt(0).value_or(0), message.IntAt(1).value_or(0),
                                              message.IntAt(2).value_or(0));
            break;
        case OreViewMes::GetEquipMsg:
            UnlockEquip(message.IntAt(0).value_or(0), message.IntAt(1).value_or(0));
            break;
        case OreViewMes::EquipedBtn: {
            const int id = message.IntAt(0).value_or(0);
            if (view) view->SetEquipedID(id);
            EquipViewCtrl::Instance()->ChangeInstallClick(id);
            break;
        }
        case OreViewMes::AnimationDone:
            if (view) view->OnHammerDone();
            break;
        default:
            break;
    }
}

void OreViewCtrl::SetLanguage() {
    OreView* view = GetOreView();
    if (!view) return;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (view->backText) view->backText->text = lang->GetString(LanguageID::button_back);
    const std::string equip = lang->GetString(LanguageID::button_equip);
    for (auto& item : view->items) {
        if (item->equipText) item->equipText->text = equip;
        item->SetLanguage();
    }
}

bool OreViewCtrl::IsTutorial() const { return !IsMainView && NoviceGuide::Instance()->IsNoviceGuide(); }

// The first opening copies the unfinished weapons out of the table; later ones only drop those
// whose ores have since reached the cost. The tutorial's copies start from a count of 0, whatever
// has been saved.
void OreViewCtrl::BuildLists() {
    OreDataMgr* ores = OreDataMgr::Instance();
    if (firstOpen) {
        firstOpen = false;
        oreEquipList.clear();
        guideEquipList.clear();
        for (EquipList* row : EquipListMgr::Instance()->GetData()) {
            if (row->unlock != kOreUnlock || ores->GetOreNum(row->id) >= row->cost) continue;
            oreEquipList.push_back(*row);
            if (row->type == kGuideType) {
                guideEquipList.push_back(*row);
                guideEquipList.back().quality = 0;
            }
        }
        return;
    }
    // Runs from the end, so erasing an entry moves only entries already checked and none is
    // skipped.
    for (size_t i = oreEquipList.size(); i-- > 0;) {
        if (ores->GetOreNum(oreEquipList[i].id) >= oreEquipList[i].cost)
            oreEquipList.erase(oreEquipList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Returns different positions in oreEquipList, not weapon ids. With no more than `count` entries
// it returns all of them in order.
std::vector<int> OreViewCtrl::GetRandomArr(int count) const {
    const int n = static_cast<int>(oreEquipList.size());
    std::vector<int> picked;
    if (n <= count) {
        picked.resize(static_cast<size_t>(n));
        std::iota(picked.begin(), picked.end(), 0);
        return picked;
    }
    std::vector<int> index(static_cast<size_t>(n));
    std::iota(index.begin(), index.end(), 0);
    // Each drawn entry is swapped to position m, and m then drops below it, so it cannot come up
    // twice. With 5 entries, r = 1 picks 1 and leaves 0 4 2 3 1; the next draw covers the first
    // three positions. As n > count, m is still at least 1 at the last draw and the range is never
    // empty.
    int m = n - 1;
    for (int t = 0; t < count; ++t) {
        // r stops short of m, so the entry at the last position is never the first drawn.
        const int r = platform::RandomRange(0, m);
        picked.push_back(index[static_cast<size_t>(r)]);
        std::swap(index[static_cast<size_t>(r)], index[static_cast<size_t>(m)]);
        --m;
    }
    return picked;
}

void OreViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    OreView* view = GetOreView();
    if (!view) {
        platform::LogError(kTag, "ore screen unavailable");
        return;
    }
    bgMusic.Play(
        [] { return HasInstance() && Instance()->GetOreView() && Instance()->GetOreView()->IsShown(); });
    EffectMgr::Instance()->PlayEffect(EffectType::BT_UIEF_Bar_006, EffectDimensionality::_3D, glm::vec3(0.0f),
                                      glm::vec3(0.0f), 5.0f, true, false, false);
    AudioMgr::Instance()->PlayOneShot(ShotName::oreHappy);

    BuildLists();
    std::vector<EquipList> shown;
    if (IsTutorial()) {
        shown = guideEquipList;
    } else {
        OreDataMgr* ores = OreDataMgr::Instance();
        for (int i : GetRandomArr(kRows)) {
            EquipList row = oreEquipList[static_cast<size_t>(i)];
            // The row gets its current ore count through `quality`, on a copy, so the kept list
            // stays unchanged.
            row.quality = ores->GetOreNum(row.id);
            shown.push_back(std::move(row));
        }
    }
    // Fills the rows and resets the strike state before SlideIn moves the rows and starts the
    // batch.
    view->ShowEquips(std::move(shown));

    playerLogic = PlayerLogic::Instance();
    playerLogic->ShowHammerState(true);
    view->SlideIn();
    RefreshGoldNum();
}

void OreViewCtrl::CloseFrom() {
    OreView* view = GetOreView();
    // A second close ends here, so the saving and the next screen happen once per opening.
    if (!view || !view->IsShown()) return;
    ViewCtrl::CloseFrom();
    view->StopRotate();
    AudioMgr::Instance()->BtnSoun();
    if (playerLogic) playerLogic->ShowHammerState(false);
    UserDataCtrl::Instance()->WriteData();
    OreDataMgr::Instance()->WriteData();
    EquipDataMgr::Instance()->WriteData();
    AudioMgr::Instance()->Pause();
    // Read before IsMainView is reset and the next screen opens, because IsTutorial depends on
    // both that flag and the guide's state.
    const bool tutorial = IsTutorial();
    if (IsMainView) {
        EquipViewCtrl::Instance()->RefreshEquip();
        MainViewCtrl::Instance()->OpenMusicBtn();
        MainBGViewCtrl::Instance()->PlayBGMusic();
    } else {
        AccountViewCtrl::Instance()->OpenFrom();
    }
    // Back to the default, so an opening from the main view has to set it again.
    IsMainView = false;
    if (tutorial) UserDataCtrl::Instance()->WriteNovice();
}

void OreViewCtrl::OnHandleReset() {
    // Gives a new batch of strikes but does not strike; the player still has to tap.
    if (OreView* view = GetOreView()) view->ResetHitNum();
}

void OreViewCtrl::RefreshGoldNum() {
    if (OreView* view = GetOreView()) view->RefreshGold(UserDataCtrl::Instance()->GetAllGold());
}

void OreViewCtrl::UnlockEquip(int i, int id) {
    // The weapon the ores paid for is on the disk before it is shown.
    SaveStep step(fmt::format("weapon {} owned from ores", id));
    EquipDataMgr::Instance()->GetChestEquip(id);
    // `i` is the row and `id` the weapon. The view is looked up only when the step is through, so
    // if it is gone by then the weapon stays owned and just the presentation is left out.
    step.Then([this, i] {
        if (OreView* view = GetOreView()) view->RefreshTipEquip(i);
    });
}
