#include "services/AdRewardPayout.h"

#include <string_view>

#include "economy/CoinsViewCtrl.h"
#include "economy/EquipCoinsViewCtrl.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/core/Log.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"

// Lines marked "Screen call:" are the calls into screens that are not built yet; each
// screen's engineer replaces its line with the call. Until then the reward's money part is
// paid here, so that no reward is lost.

namespace {

constexpr std::string_view kTag = "AdvertMgr";

void LogCoinGain(std::string_view kind, int amount) {
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_gain, {AnalyticsParam::Text(AnalyticsParamName::Coin_gain_type, kind),
                                    AnalyticsParam::Integer(AnalyticsParamName::Coin_gain_value, amount)});
}

bool UnlockSong(int id) {
    if (!UserDataCtrl::Instance()->AdGetSong(id)) {
        platform::Logf(platform::LogLevel::Warning, kTag, "song {} was not added by the ad", id);
        return false;
    }
    // Screen call: SongViewCtrl::Instance()->ADrefesh(id);
    if (id != 0 && id != -9999) {
        BlockLogic::Instance()->ToPalyMp3Id = id;
        BlockLogic::Instance()->PrepareBlockAndSong(id, GameType::Normal);
        // Screen call: AccountViewCtrl::Instance()->RefeshList(id);
    }
    return true;
}

bool Revive() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->State() != GameState::Died) {
        platform::Logf(platform::LogLevel::Warning, kTag,
                       "revive reward after the run left Died ({}): nothing paid",
                       GameStateName(logic->State()));
        return false;
    }
    GameRunData::Instance()->RecoverHealth();
    // Screen call: DiedViewCtrl::Instance()->CloseFrom();
    // Screen call: GameRunViewCtrl::Instance()->SetGuideState(true);
    // Screen call: GameRunViewCtrl::Instance()->SetHeathValue();
    logic->SetState(GameState::AdsWait);
    LogEventDataCtrl::Instance()->LogResurgence(BlockLogic::Instance()->lastSongId);
    return true;
}

}  // namespace

bool PayAdReward(ADRewardType type, int idOrCount) {
    switch (type) {
        case ADRewardType::Song:
        case ADRewardType::NextSong:
        case ADRewardType::OverSong:
            return UnlockSong(idOrCount);
        case ADRewardType::Gold:
            // Screen call: UIGoldLogic fly-in to CoinsView's coin display, adding the coins on landing.
            UserDataCtrl::Instance()->AddGold(idOrCount);
            LogCoinGain(CoinGainType::Coin_1, idOrCount);
            if (CoinsViewCtrl::HasInstance()) CoinsViewCtrl::Instance()->DisposeFrom();
            return true;
        case ADRewardType::EquipGold:
            // Screen call: UIGoldLogic fly-in to EquipCoinsView's coin display, adding the coins on landing.
            UserDataCtrl::Instance()->AddGold(idOrCount);
            if (EquipCoinsViewCtrl::HasInstance()) EquipCoinsViewCtrl::Instance()->DisposeFrom();
            LogCoinGain(CoinGainType::Equip_coin, idOrCount);
            return true;
        case ADRewardType::SingIn:
            // Screen call: UIGoldLogic fly-in from the screen centre, the three steps below on landing.
            SingInDataCtrl::Instance()->SingIn();
            UserDataCtrl::Instance()->AddGold(idOrCount);
            LogCoinGain(CoinGainType::Singin, idOrCount);
            return true;
        case ADRewardType::ContinueGame:
            return Revive();
        case ADRewardType::GetEquip:
            EquipDataMgr::Instance()->AddProgress(idOrCount);
            return true;
        case ADRewardType::GetScene:
            SceneDataCtrl::Instance()->AddProgress(idOrCount);
            return true;
        case ADRewardType::TitleGold:
            // Screen call: UIGoldLogic fly-in from the screen centre, then the main menu pays instead:
            // Screen call: MainViewCtrl::Instance()->UpdateTitle(idOrCount);  (replaces the AddGold)
            UserDataCtrl::Instance()->AddGold(idOrCount);
            LogCoinGain(CoinGainType::Coin_2, idOrCount);
            return true;
        case ADRewardType::OreHitCount:
            // Screen call: OreViewCtrl::Instance()->OnHandleReset();
            platform::Logf(platform::LogLevel::Warning, kTag, "ore screen not built: free taps not reset");
            return false;
        case ADRewardType::OreOpen:
            // Screen call: MainViewCtrl::Instance()->CloseFrom();
            // Screen call: OreViewCtrl::IsMainView = true;
            // Screen call: OreViewCtrl::Instance()->OpenFrom();
            platform::Logf(platform::LogLevel::Warning, kTag, "ore screen not built: not opened");
            return false;
        case ADRewardType::None:
        case ADRewardType::AccountGold:
        case ADRewardType::Turntable:
        case ADRewardType::Gift:
        case ADRewardType::ChestKey:
        case ADRewardType::NoviceGift:
            break;
    }
    platform::Logf(platform::LogLevel::Warning, kTag, "no reward for type {} ({})", ADRewardTypeName(type),
                   static_cast<int>(type));
    return false;
}
