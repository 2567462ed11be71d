#include "ui/DiedViewCtrl.h"

#include "config/LanguageMgr.h"
#include "economy/CoinsViewCtrl.h"
#include "frame/TimeMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "platform/core/Log.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "save/LogEventDataCtrl.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "ui/AccountViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr std::string_view kTag = "DiedView";

std::vector<AnalyticsParam> SongParams() {
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsMgr::NewguideValue()),
            AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())};
}

// The player is busy buying a revive: the coin offer is up, or a rewarded ad plays.
bool BuyingTheRevive() {
    if (AdvertMgr::HasInstance() && AdvertMgr::Instance()->RewardedAdOnScreen()) return true;
    const ViewBase* offer = CoinsViewCtrl::HasInstance() ? CoinsViewCtrl::Instance()->GetView() : nullptr;
    return offer && offer->IsShown();
}

}  // namespace

DiedViewCtrl::DiedViewCtrl() {
    UIManager::RegisterView<DiedView>(UIView::DiedView);
    // The scheduler keeps the step for the process; a retired controller stays alive (the
    // singleton base keeps it) and its step returns at once, having no view.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { Tick(ms); });
    }
}

void DiedViewCtrl::ProcessEvent(const MessageBody& message) {
    switch (message.msgId) {
        case MsgId(DiedMes::Continue):
            ContinueAd();
            break;
        case MsgId(DiedMes::NoTanks):
            NoThanks();
            break;
        case MsgId(DiedMes::GoldBuy):
            GoldBuy();
            break;
        default:
            break;
    }
}

// Puts the flags back to their opening values before looking for the view, so the countdown state
// is right even if the view is not there.
void DiedViewCtrl::OpenFrom() {
    ViewCtrl::OpenFrom();
    waitTime = allTime;
    Stop = false;
    noThanksOpen = false;
    firstClose = true;
    DiedView* view = GetDiedView();
    if (!view) return;
    // The choice between ad and coin button is made once, here: a nonzero load state gives the ad
    // button, zero the coin button.
    view->ShowAdButton(AdvertMgr::loadState() != 0);
    view->SetCountDownText(allTime);
    view->SetFill(1.0f);
    view->ShowNoThanks(false);
    if (view->slider) view->slider->GetNode()->SetActive(true);
    if (view->Confirm) view->Confirm->GetNode()->SetActive(false);
    view->SetSlider(BlockLogic::Instance()->gameProgress());
    view->PlayAdAnima(true);
}

// The animations are stopped while the view can still be reached; DisposeFrom has to stay last.
// GoldBuy takes the coins before it calls this, so the write here includes the purchase.
void DiedViewCtrl::CloseFrom() {
    if (DiedView* view = GetDiedView()) {
        view->StopStarAnimations();
        view->PlayAdAnima(false);
    }
    UserDataCtrl::Instance()->WriteData();
    DisposeFrom();
}

void DiedViewCtrl::SetLanguage() {
    DiedView* view = GetDiedView();
    if (!view) return;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (view->ContinueText) view->ContinueText->text = lang->GetString(LanguageID::button_revive);
    if (view->Confirm) view->Confirm->text = lang->GetString(LanguageID::revive_revive);
    if (view->noThanksText) view->noThanksText->text = lang->GetString(LanguageID::button_nothanks);
}

void DiedViewCtrl::Tick(float elapsedMs) {
    DiedView* view = GetDiedView();
    if (!view) return;
    const GameState state = GameLogic::Instance()->State();
    if (state == GameState::AdsWait) {
        // Revived elsewhere (the ad's reward) while the offer was still up: it goes, and the
        // run waits for the touch with its hearts full.
        CloseFrom();
        GameRunViewCtrl::Instance()->SetGuideState(true);
        GameRunViewCtrl::Instance()->SetHeathValue();
        return;
    }
    if (Stop || state != GameState::Died) return;
    // Frozen while the player buys coins for the revive (the coin offer is up, maybe with its
    // ad playing); it counts on once the offer closes.
    if (BuyingTheRevive()) return;
    waitTime -= elapsedMs / 1000.0f;
    if (waitTime <= noThanksTime && !noThanksOpen) {
        noThanksOpen = true;
        view->ShowNoThanks(true);
    }
    view->SetCountDownText(waitTime);
    view->SetFill(waitTime / allTime);
    if (waitTime <= 0.0f) {
        waitTime = allTime;
        Stop = true;
        firstClose = false;
        ToResults();
    }
}

void DiedViewCtrl::ToResults() {
    CloseFrom();
    AccountViewCtrl::Instance()->OpenFrom();
}

void DiedViewCtrl::LogRevival() {
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_revival, SongParams());
}

// Only asks for the ad; the revive itself is not done here. Stop keeps the countdown from reaching
// the results while the ad is up, and Tick closes the offer once the state has become AdsWait.
void DiedViewCtrl::ContinueAd() {
    LogRevival();
    Stop = true;
    AudioMgr::Instance()->BtnSoun();
    AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::ContinueGame, 0);
}

// Declining takes two presses. The first freezes the countdown and shows the song's progress, the
// second goes to the results. A press that arrives when the state is no longer Died is ignored, so
// it cannot end a run that has just been revived.
void DiedViewCtrl::NoThanks() {
    if (GameLogic::Instance()->State() != GameState::Died) return;
    if (!firstClose) {
        ToResults();
        return;
    }
    Stop = true;
    if (DiedView* view = GetDiedView()) view->ShowProgress(BlockLogic::Instance()->gameProgress());
    firstClose = false;
}

void DiedViewCtrl::GoldBuy() {
    Stop = true;
    AudioMgr::Instance()->BtnSoun();
    // The coins and the revive reach the disk together; the run resumes once they are there.
    SaveStep step;
    if (!UserDataCtrl::Instance()->Buy(ReviveCost)) {
        // Nothing spent; the countdown waits while the coin offer is open.
        Stop = false;
        platform::LogInfo(kTag, "too few coins to revive");
        CoinsViewCtrl::Instance()->OpenFrom();
        return;
    }
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_cost,
        {AnalyticsParam::Text(AnalyticsParamName::Coin_cost_type, CoinCostType::Revival),
         AnalyticsParam::Integer(AnalyticsParamName::Coin_cost_value, ReviveCost)});
    LogRevival();
    step.Name(fmt::format("{} coins paid for a revive", ReviveCost));
    LogEventDataCtrl::Instance()->LogResurgence(BlockLogic::Instance()->lastSongId);
    step.Then([this] {
        GameRunData::Instance()->RecoverHealth();
        CloseFrom();
        GameRunViewCtrl::Instance()->SetGuideState(true);
        GameRunViewCtrl::Instance()->SetHeathValue();
        GameLogic::Instance()->SetState(GameState::AdsWait);
    });
}
