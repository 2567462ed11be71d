/*
 * Turns the menu's button messages into page switches, dialogs and updates of the coins and the
 * sign-in button. A press reaches ProcessEvent as a message and is handed to the matching handler.
 * mainSwitch records the current page; the add-gold button and a reopened menu choose what to show
 * by it. OpenFrom fills the view, then keeps the sign-in button current with a repeating tween and
 * measures the coin icon a little later. The view can be missing, so its users test GetMainView
 * first.
 */
#include "ui/MainViewCtrl.h"

#include <algorithm>

#include "config/LanguageMgr.h"
#include "economy/CoinsViewCtrl.h"
#include "economy/EquipCoinsViewCtrl.h"
#include "economy/EquipViewCtrl.h"
#include "economy/SingInViewCtrl.h"
#include "frame/CommonComs.h"
#include "music/AudioMgr.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Tween.h"
#include "platform/uikit/Text.h"
#include "player/EffectMgr.h"
#include "player/EffectType.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "player/UIGoldLogic.h"
#include "save/SaveStep.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/ADRewardType.h"
#include "services/AdvertMgr.h"
#include "ui/DIYTool.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/SettingViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr int kGiftCoins = 200;

}  // namespace

void MainViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<MainMes>(m.msgId)) {
        case MainMes::MusicClick:
            MusicClick();
            break;
        case MainMes::EquipClick:
            EquipClick();
            break;
        case MainMes::SettingClick:
            SettingClick();
            break;
        case MainMes::AddGoldClick:
            AddGoldClick();
            break;
        case MainMes::GiftClick:
            GiftClick();
            break;
        case MainMes::RefeshGold:
            RefeshGold();
            break;
        case MainMes::SingInClick:
            SingInClick();
            break;
        case MainMes::StoreClick:
            StoreClick();
            break;
        default:
            break;
    }
}

void MainViewCtrl::SetLanguage() {
    MainView* view = GetMainView();
    if (!view) return;
    auto* lang = LanguageMgr::Instance();
    if (auto* t = view->FindCom<platform::Text>("Bottom/Music/Text"))
        t->text = lang->GetString(LanguageID::music_main);
    if (auto* t = view->FindCom<platform::Text>("Bottom/Equip/Text"))
        t->text = lang->GetString(LanguageID::items_weapon);
    if (view->singInTitle) view->singInTitle->text = lang->GetString(LanguageID::daily_day);
}

void MainViewCtrl::OpenFrom() {
    // The view is made once per launch; its first page switch is the silent one.
    if (View.expired()) firstClick = true;
    // The expired test above has to come first, because this call makes the view when there is
    // none.
    ViewCtrl::OpenFrom();
    // The background needs a sprite before it opens; later opens keep the current one as long as
    // it is still there.
    if (firstOpen || !MainBGViewCtrl::Instance()->HasSprite()) {
        firstOpen = false;
        MainBGViewCtrl::Instance()->ChangeSprite(1);
    }
    MainBGViewCtrl::Instance()->Open();
    MainView* view = GetMainView();
    if (!view) return;
    view->SetGold(UserDataCtrl::Instance()->GetAllGold());
    RefeshSingIn();
    // Midnight may pass while the menu is up: the button looks again every second.
    if (platform::Node* button = view->Find("Top/SingIn")) {
        // Each open starts an endless tween, so the previous one is killed first; otherwise the
        // second open would leave two refreshes running every second.
        platform::tween::KillTweensOf(button->Handle());
        platform::tween::ValueTo(0.0f, 1.0f, 1.0f)
            .SetLoops(platform::tween::kInfiniteLoops)
            .OnStepComplete([this] { RefeshSingIn(); })
            .SetLink(button->Handle())
            .SetOwner(view->LifeToken());
    }
    // The layout settles during the first frames; measure the coin icon once it has.
    platform::tween::DelayedCall(
        0.5f, [this] { MeasureGoldPos(); }, view->LifeToken());
    EffectMgr::Instance()->HideEffect(EffectType::BS_Effect_GunSpeed_001);
    // The stand weapon belongs to the shop page; over the song rows it would hide them.
    if (mainSwitch == MainSwitch::Equip) {
        PreviewEquip::Instance()->ShowEquip();
    } else {
        PreviewEquip::Instance()->HideEquip();
    }
}

void MainViewCtrl::CloseFrom() {
    ViewCtrl::CloseFrom();
    // The HasInstance tests keep closing the menu from creating a page controller that was never
    // used.
    if (SongViewCtrl::HasInstance()) SongViewCtrl::Instance()->CloseFrom();
    if (EquipViewCtrl::HasInstance()) EquipViewCtrl::Instance()->CloseFrom();
    if (PreviewEquip::HasInstance()) PreviewEquip::Instance()->HideEquip();
}

// The menu must be open before the press: the view's MusicClick highlights the button and sends
// the message that leads to MusicClick here, which opens the song list.
void MainViewCtrl::OpenMusicBtn() {
    OpenFrom();
    if (MainView* view = GetMainView()) view->MusicClick();
}

// ShowMusicActive sends no message, so MusicClick does not run: mainSwitch is set by hand, no
// click is heard and the caller has to open the song list itself.
void MainViewCtrl::SettingBack() {
    if (MainView* view = GetMainView()) view->ShowMusicActive();
    mainSwitch = MainSwitch::Music;
}

void MainViewCtrl::SetEffectState(bool on) {
    if (MainView* view = GetMainView()) view->SetEffectState(on);
}

// The coins are added even without a view; only the counter needs one. With giftNumber at 5 it
// passes 4 to SetGiftNumber, and at 1 it passes 0, which hides the gift.
void MainViewCtrl::UpdateTitle(int goldCount) {
    SaveStep step;
    UserDataCtrl::Instance()->AddGold(goldCount);
    MainView* view = GetMainView();
    if (!view) return;
    view->SetGiftNumber(view->giftNumber - 1);
}

void MainViewCtrl::MusicClick() {
    if (EquipViewCtrl::HasInstance()) EquipViewCtrl::Instance()->CloseFrom();
    SongViewCtrl::Instance()->OpenFrom();
    if (PreviewEquip::HasInstance()) PreviewEquip::Instance()->HideEquip();
    mainSwitch = MainSwitch::Music;
    // Only the click sound is skipped; the page has already been switched above.
    if (firstClick) {
        firstClick = false;
        return;
    }
    AudioMgr::Instance()->BtnSoun();
}

void MainViewCtrl::EquipClick() {
    // Cleared before the shop opens, so that the weapon it selects by itself plays no sound.
    Play = false;
    if (SongViewCtrl::HasInstance()) SongViewCtrl::Instance()->CloseFrom();
    EquipViewCtrl::Instance()->OpenFrom();
    mainSwitch = MainSwitch::Equip;
    AudioMgr::Instance()->BtnSoun();
}

void MainViewCtrl::SettingClick() {
    AudioMgr::Instance()->BtnSoun();
    // This also closes the song list or the shop and hides the stand weapon, so they do not stay
    // up behind the settings.
    CloseFrom();
    SettingViewCtrl::Instance()->OpenFrom();
}

void MainViewCtrl::AddGoldClick() {
    AudioMgr::Instance()->BtnSoun();
    // The settings screen sends the same message from its own coin button. mainSwitch is Setting
    // then, so it gets the same dialog as the song page.
    if (mainSwitch == MainSwitch::Equip) {
        EquipCoinsViewCtrl::Instance()->OpenFrom();
        EquipCoinsViewCtrl::Instance()->ShowDetail(-1);
    } else {
        CoinsViewCtrl::Instance()->OpenFrom();
    }
    AdvertMgr::Instance()->WatchBanner();
}

void MainViewCtrl::GiftClick() {
    AudioMgr::Instance()->BtnSoun();
    // Only the ad is requested here, with the reward it is to bring; the coins are added in
    // UpdateTitle.
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::TitleGold, kGiftCoins);
}

void MainViewCtrl::RefeshGold() {
    if (MainView* view = GetMainView()) view->SetGold(UserDataCtrl::Instance()->GetAllGold());
    // A claim pays its coins once it is recorded: the button shows the claimed day.
    RefeshSingIn();
}

void MainViewCtrl::RefeshSingIn() {
    MainView* view = GetMainView();
    if (!view) return;
    const bool due = SingInViewCtrl::CanSingIn();
    const int day = SingInDataCtrl::Instance()->data().day;
    const int claimed = SingInViewCtrl::CycleDay(day);
    // A due claim shows the day about to be claimed, otherwise the day last claimed. If CycleDay
    // gives 3 the button shows 3; if it gives 0, the maximum raises it to 1, the first day of the
    // ladder.
    view->SetSingIn(due ? SingInViewCtrl::NextDay(day) : std::max(claimed, 1), due);
}

void MainViewCtrl::SingInClick() {
    AudioMgr::Instance()->BtnSoun();
    SingInViewCtrl::Instance()->OpenFrom();
}

void MainViewCtrl::StoreClick() {
    mainSwitch = MainSwitch::Store;
    AudioMgr::Instance()->BtnSoun();
}

void MainViewCtrl::MeasureGoldPos() {
    MainView* view = GetMainView();
    // Without the view, the icon or the canvas the last measured position stays in use.
    if (!view || !view->goldIcon || !view->Ui()) return;
    GoldRectPos = DIYTool::GetRectPosToOtherRect(view->Ui(), view->goldIcon);
    if (UIGoldLogic::HasInstance()) UIGoldLogic::Instance()->targetPos = GoldRectPos;
}
