#include "services/AdRewardPayout.h"

#include <string_view>

#include "economy/CoinsViewCtrl.h"
#include "economy/EquipCoinsViewCtrl.h"
#include "economy/OreViewCtrl.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/LoadingMp3Ctrl.h"
#include "platform/core/Log.h"
#include "player/UIGoldLogic.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/SaveStep.h"
#include "save/SceneDataCtrl.h"
#include "save/SingInDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AnalyticsMgr.h"
#include "services/AnalyticsNames.h"
#include "ui/AccountViewCtrl.h"
#include "ui/DiedViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SongViewCtrl.h"

// Coins of a reward are paid here at once (no fly-in pays them), so that no reward is lost
// and none is paid twice; the fly-in that follows only shows them coming.

namespace {

constexpr std::string_view kTag = "AdvertMgr";

void LogCoinGain(std::string_view kind, int amount) {
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Coin_gain, {AnalyticsParam::Text(AnalyticsParamName::Coin_gain_type, kind),
                                    AnalyticsParam::Integer(AnalyticsParamName::Coin_gain_value, amount)});
}

// Coins burst from `from` (the interface's centred canvas units) and fly to the menu's
// counter. Only in the menus and on the results screen: a fly-in owns the game state while it
// plays, and a run waiting on its revive offer must stay where it is.
void FlyCoinsIn(glm::vec2 from) {
    const GameState state = GameLogic::Instance()->State();
    if (state != GameState::Wind && state != GameState::UIGoldPlay && state != GameState::Account) return;
    UIGoldLogic::Instance()->InitUIGold(from, {});
}

glm::vec2 OfferCoinsAt(bool shop) {
    if (shop)
        return EquipCoinsViewCtrl::HasInstance() ? glm::vec2(EquipCoinsViewCtrl::Instance()->GetRectGoldPos())
                                                 : glm::vec2(0.0f);
    return CoinsViewCtrl::HasInstance() ? glm::vec2(CoinsViewCtrl::Instance()->GetRectGoldPos())
                                        : glm::vec2(0.0f);
}

bool UnlockSong(int id) {
    if (!UserDataCtrl::Instance()->AdGetSong(id)) {
        platform::Logf(platform::LogLevel::Warning, kTag, "song {} was not added by the ad", id);
        return false;
    }
    SongViewCtrl::Instance()->ADrefesh(id);
    if (id != 0 && id != -9999) {
        // The download screen first, as a bought song's: it covers the menus while the song
        // comes, shows the progress or the failure, and the run starts behind it.
        LoadingMp3Ctrl::Instance()->SetTitle(true, id, false);
        BlockLogic::Instance()->ToPalyMp3Id = id;
        BlockLogic::Instance()->PrepareBlockAndSong(id, GameType::Normal);
        if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->RefeshList(id);
    }
    return true;
}

bool Revive() {
    GameLogic* logic = GameLogic::Instance();
    // The run may have left Died by the time the reward is paid. Going on would refill health and
    // force AdsWait on a run that no longer needs reviving.
    if (logic->State() != GameState::Died) {
        platform::Logf(platform::LogLevel::Warning, kTag,
                       "revive reward after the run left Died ({}): nothing paid",
                       GameStateName(logic->State()));
        return false;
    }
    GameRunData::Instance()->RecoverHealth();
    // A revive screen already closed is not made again just to be closed.
    if (DiedViewCtrl::HasInstance()) DiedViewCtrl::Instance()->CloseFrom();
    GameRunViewCtrl::Instance()->SetGuideState(true);
    GameRunViewCtrl::Instance()->SetHeathValue();
    logic->SetState(GameState::AdsWait);
    LogEventDataCtrl::Instance()->LogResurgence(BlockLogic::Instance()->lastSongId);
    return true;
}

}  // namespace

bool PayAdReward(ADRewardType type, int idOrCount) {
    // What the ad pays reaches the disk in one step, and shows once it is there.
    SaveStep step(fmt::format("ad reward {} ({}) paid", ADRewardTypeName(type), idOrCount));
    switch (type) {
        case ADRewardType::Song:
        case ADRewardType::NextSong:
        case ADRewardType::OverSong:
            return UnlockSong(idOrCount);
        case ADRewardType::Gold: {
            const glm::vec2 from = OfferCoinsAt(false);
            UserDataCtrl::Instance()->AddGold(idOrCount);
            LogCoinGain(CoinGainType::Coin_1, idOrCount);
            if (CoinsViewCtrl::HasInstance()) CoinsViewCtrl::Instance()->DisposeFrom();
            FlyCoinsIn(from);
            return true;
        }
        case ADRewardType::EquipGold: {
            const glm::vec2 from = OfferCoinsAt(true);
            UserDataCtrl::Instance()->AddGold(idOrCount);
            if (EquipCoinsViewCtrl::HasInstance()) EquipCoinsViewCtrl::Instance()->DisposeFrom();
            LogCoinGain(CoinGainType::Equip_coin, idOrCount);
            FlyCoinsIn(from);
            return true;
        }
        case ADRewardType::SingIn:
            SingInDataCtrl::Instance()->SingIn();
            UserDataCtrl::Instance()->AddGold(idOrCount);
            LogCoinGain(CoinGainType::Singin, idOrCount);
            FlyCoinsIn(glm::vec2(0.0f));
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
            // The main menu pays the gift and counts it down.
            MainViewCtrl::Instance()->UpdateTitle(idOrCount);
            LogCoinGain(CoinGainType::Coin_2, idOrCount);
            FlyCoinsIn(glm::vec2(0.0f));
            return true;
        case ADRewardType::OreHitCount:
            OreViewCtrl::Instance()->OnHandleReset();
            return true;
        case ADRewardType::OreOpen:
            MainViewCtrl::Instance()->CloseFrom();
            OreViewCtrl::IsMainView = true;
            OreViewCtrl::Instance()->OpenFrom();
            return true;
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
