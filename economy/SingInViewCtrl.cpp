#include "economy/SingInViewCtrl.h"

#include <any>
#include <string>
#include <tuple>
#include <utility>

#include "config/LanguageMgr.h"
#include "economy/EquipViewCtrl.h"
#include "frame/TimeTool.h"
#include "music/AudioMgr.h"
#include "platform/core/Log.h"
#include "platform/tween/DelayedCall.h"
#include "platform/uikit/Text.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "player/UIGoldLogic.h"
#include "save/SaveStep.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"
#include "ui/MainViewCtrl.h"

namespace {

constexpr std::string_view kTag = "SingIn";
// Claim reads awards at day - 1 for days 1 to kCycle, so awards needs at least this many entries.
constexpr int kCycle = 7;
constexpr float kCloseDelay = 0.5f;

// The fallback covers a message with no payload as well as one whose first object is not a bool.
bool DueOf(const MessageBody& m, bool fallback) {
    if (m.objs.empty()) return fallback;
    if (const bool* v = std::any_cast<bool>(&m.objs.front())) return *v;
    return fallback;
}

// Languages that write the counter before the word ("1日目") have a label from the CJK blocks.
std::string DayLabel(const std::string& word, int day) {
    // The cast matters where char is signed: the lead byte 0xE6 of "日" would be negative there and
    // fail the test. "Day" begins with 0x44, so day 3 reads "Day 3".
    const bool counterFirst = !word.empty() && static_cast<unsigned char>(word.front()) >= 0xE3;
    return counterFirst ? std::to_string(day) + word : word + " " + std::to_string(day);
}

void LogCoinGain(int amount) {
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_gain,
        {AnalyticsParam::Text(AnalyticsParamName::Coin_gain_type, CoinGainType::Singin),
         AnalyticsParam::Integer(AnalyticsParamName::Coin_gain_value, amount)});
}

}  // namespace

bool SingInViewCtrl::IsLaterDate(const platform::DateTime& last, const platform::DateTime& today) {
    // The tuples compare year first, then month, then day: 31 December is earlier than 1 January
    // of the next year although 12 is greater than 1. Equal dates give false, so one day allows
    // one claim.
    return std::tie(last.year, last.month, last.day) < std::tie(today.year, today.month, today.day);
}

bool SingInViewCtrl::CanSingIn() {
    const SingInData& record = SingInDataCtrl::Instance()->data();
    // Both dates in the player's own zone: a claim is due from local midnight on. Comparing
    // whole dates (not field by field), a later day of an earlier month is no new day.
    const platform::DateTime last = platform::LocalDateTime(record.lastSingInTime);
    const platform::DateTime today = platform::LocalDateTime(Utils::Time::TimeTool::ToTimestamp());
    if (IsLaterDate(today, last)) {
        // Claimed while the clock was set ahead: that claim counts as yesterday's, so the
        // sign-in is not locked until that date; one claim once the clock is right.
        static int64_t logged = -1;
        if (std::exchange(logged, record.lastSingInTime) != record.lastSingInTime) {
            platform::Logf(platform::LogLevel::Warning, kTag,
                           "the last sign-in is dated {}-{:02}-{:02}, after today: counted as yesterday's",
                           last.year, last.month, last.day);
        }
        return true;
    }
    return IsLaterDate(last, today);
}

// Zero is valid and means nothing claimed yet. A value outside 0 to 7, such as -1 or 9, is treated
// as a finished cycle, which makes day 1 next.
int SingInViewCtrl::CycleDay(int day) { return day >= 0 && day <= kCycle ? day : kCycle; }

// Record 0 leads to day 1, 3 to day 4, and 7 starts over at day 1.
int SingInViewCtrl::NextDay(int day) {
    const int last = CycleDay(day);
    return last >= kCycle ? 1 : last + 1;
}

// After day 7 the marks stay on until the next claim is due, then drop to 0 for the new cycle. In
// mid-cycle the count is simply the last claimed day: 3 gives three marks, due or not.
int SingInViewCtrl::MaskCount(bool due, int day) {
    const int last = CycleDay(day);
    return due && last == kCycle ? 0 : last;
}

void SingInViewCtrl::ProcessEvent(const MessageBody& m) {
    switch (static_cast<SingInMes>(m.msgId)) {
        case SingInMes::ClaimClick:
            AudioMgr::Instance()->BtnSoun();
            Claim(1);
            break;
        case SingInMes::SingInDoubleClick:
            AudioMgr::Instance()->BtnSoun();
            Claim(2);
            break;
        case SingInMes::SingInClose:
            SingInClose();
            break;
        case SingInMes::RefeshSingIn:
            RefeshSingIn(DueOf(m, CanSingIn()));
            break;
        default:
            break;
    }
}

void SingInViewCtrl::OpenFrom() {
    if (PreviewEquip::HasInstance()) PreviewEquip::Instance()->HideEquip();
    if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->SetEffectState(false);
    ViewCtrl::OpenFrom();
    RefeshSingIn(CanSingIn());
    AdvertMgr::Instance()->WatchBanner();
}

// Reverses what OpenFrom changed outside the dialog: the main screen's effects come back and the
// banner goes.
void SingInViewCtrl::DisposeFrom() {
    EquipViewCtrl::RestoreStand();
    if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->SetEffectState(true);
    if (AdvertMgr::HasInstance()) AdvertMgr::Instance()->HideBanner();
    ViewCtrl::DisposeFrom();
}

void SingInViewCtrl::SetLanguage() {
    SingInView* view = GetSingInView();
    if (!view) return;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (auto* title = view->FindCom<platform::Text>("bg/Title"))
        title->text = lang->GetString(LanguageID::daily_dailyreward);
    if (auto* claim = view->FindCom<platform::Text>("bg/Claim/Text"))
        claim->text = lang->GetString(LanguageID::daily_claim);
    if (auto* twice = view->FindCom<platform::Text>("bg/Double/Text"))
        twice->text = lang->GetString(LanguageID::daily_double);
    const std::string word = lang->GetString(LanguageID::daily_day);
    // The item count comes from the prefab and the award count from the table, so the loop stops
    // at the shorter of the two.
    for (size_t i = 0; i < view->items.size() && i < awards.size(); ++i) {
        SingInItem& item = view->items[i];
        if (item.dayText) item.dayText->text = DayLabel(word, static_cast<int>(i) + 1);
        if (item.coinText) item.coinText->text = std::to_string(awards[i]);
    }
}

void SingInViewCtrl::RefeshSingIn(bool due) {
    SingInView* view = GetSingInView();
    if (!view) return;
    view->SetClaimable(due && !flying_ && !closing_);
    // Today's tile is marked from the claim on, while its coins are still flying.
    const int day = SingInDataCtrl::Instance()->data().day;
    view->SetMasks(flying_ ? NextDay(day) : MaskCount(due, day));
}

void SingInViewCtrl::Claim(int scale) {
    // One claim at a time: the coins in flight or the closing screen have it already.
    if (flying_ || closing_ || !CanSingIn()) return;
    const int day = NextDay(SingInDataCtrl::Instance()->data().day);
    reward = awards[static_cast<size_t>(day - 1)];
    if (scale == 2) {
        // Paid by the ads manager, and only if the ad pays.
        AdvertMgr::Instance()->UserChoseToWatchAd(ADRewardType::SingIn, reward * 2);
        return;
    }
    flying_ = true;
    SingInView* view = GetSingInView();
    RefeshSingIn(true);
    const glm::vec2 from = view ? view->ItemGoldPos(day - 1) : glm::vec2(0.0f);
    const int coins = reward;
    UIGoldLogic::Instance()->InitUIGold(from, [coins] { OnFlyInLanded(coins); });
}

void SingInViewCtrl::OnFlyInLanded(int coins) {
    // The claimed day and its coins reach the disk together; the close and the coin display
    // follow once they are there.
    SaveStep step(fmt::format("sign-in day claimed, {} coins paid", coins));
    SingInDataCtrl::Instance()->SingIn();
    UserDataCtrl::Instance()->AddGold(coins);
    LogCoinGain(coins);
    // The screen may have been closed while the coins flew; they are paid all the same.
    if (HasInstance()) Instance()->flying_ = false;
}

void SingInViewCtrl::SingInClose() {
    // Further close requests during the delay are dropped, so only one disposal is scheduled.
    if (closing_) return;
    // Done before closing so that the marks already include a claim that has just been recorded.
    RefeshSingIn(CanSingIn());
    platform::LogInfo(kTag, "关闭签到界面  ");
    AudioMgr::Instance()->BtnSoun();
    SingInView* view = GetSingInView();
    // With no view there is nothing to keep on screen and no life token for the delayed call, so
    // the dialog is disposed of at once.
    if (!view) {
        DisposeFrom();
        return;
    }
    closing_ = true;
    view->SetClaimable(false);
    platform::tween::DelayedCall(
        kCloseDelay, [this] { DisposeFrom(); }, view->LifeToken());
}
