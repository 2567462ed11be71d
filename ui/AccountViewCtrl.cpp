/*
 * Runs the results screen from the end of a run to the way out. OpenFrom records the run through
 * PalyedSong, but only when the game is not yet in the Account state, and hands ShowResult to a
 * save step; ShowResult fills the view, starts effects and banner and logs the run. The numbers
 * come from the shared GameRunData and BlockLogic singletons, so these must still hold that run
 * until the screen is left. The player leaves through BackClick and BackMain or replays through
 * ResetStart, and both ways go through DisposeFrom. The remaining calls pass refresh and preview
 * changes on to the suggestion list.
 */
#include "ui/AccountViewCtrl.h"

#include <fmt/format.h>

#include "config/LanguageMgr.h"
#include "config/SongList.h"
#include "economy/EquipViewCtrl.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/uikit/Text.h"
#include "player/EffectMgr.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "player/UIGoldLogic.h"
#include "save/AccountSongDataCtrl.h"
#include "save/LogEventDataCtrl.h"
#include "save/SaveStep.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/GradeViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/SongViewCtrl.h"
#include "ui/TipsViewViewCtrl.h"

namespace {

constexpr std::string_view kTag = "Account";

std::string SongName(int32_t id) {
    const SongList* song = SongListMgr::Instance()->GetSong(id);
    return song ? song->name : std::string();
}

std::vector<AnalyticsParam> SongParams(int32_t id) {
    return {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongName(id)),
            AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsMgr::NewguideValue()),
            AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())};
}

}  // namespace

AccountViewCtrl::AccountViewCtrl() { UIManager::RegisterView<AccountsView>(UIView::AccountsView); }

// Widget clicks arrive as messages: ClickBg comes from AccountListItem::ClickBg with the song id
// and selects that row. The cases that use the view here test it first, since a message can arrive
// while the screen is closed.
void AccountViewCtrl::ProcessEvent(const MessageBody& message) {
    switch (message.msgId) {
        case MsgId(MainMes::RefeshGold):
            if (AccountsView* view = GetAccountsView()) view->SetGold(UserDataCtrl::Instance()->GetAllGold());
            break;
        case MsgId(AccountMes::RewardClick):
            BackClick();
            break;
        case MsgId(AccountMes::ResetStart):
            ResetStart();
            break;
        case MsgId(AccountMes::ClickBox):
            ClickBox();
            break;
        case MsgId(AccountMes::ClickBg):
            if (AccountsView* view = GetAccountsView(); view && view->accountList) {
                view->accountList->ClickListBG(message.IntAt(0).value_or(0));
            }
            break;
        default:
            break;
    }
}

void AccountViewCtrl::SetLanguage() {
    AccountsView* view = GetAccountsView();
    if (!view) return;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (view->rewardText) view->rewardText->text = lang->GetString(LanguageID::check_get);
    if (auto* t = view->FindCom<platform::Text>("songLines/combo/label"))
        t->text = lang->GetString(LanguageID::game_combo);
    if (auto* t = view->FindCom<platform::Text>("songLines/diamonds/label")) {
        t->text = lang->GetString(LanguageID::game_coins);
    }
    if (auto* t = view->FindCom<platform::Text>("songLines/prefect/label"))
        t->text = lang->GetString(LanguageID::check_blocks);
    if (view->accountList) view->accountList->SetLanguage();
    // Arabic and Farsi read from right to left. MirrorLines is called with false for other
    // languages too, so a switch back undoes the mirroring.
    const Country country = lang->m_Country;
    view->MirrorLines(country == Country::Arabic || country == Country::Farsi);
}

// Writes the finished run into the profile data. It must run once per run, because a second call
// would hand the same coins to Reward again.
void AccountViewCtrl::PalyedSong() {
    BlockLogic* blocks = BlockLogic::Instance();
    GameRunData* run = GameRunData::Instance();
    UserDataCtrl* user = UserDataCtrl::Instance();
    const int32_t song = blocks->lastSongId;
    const int coins = run->FinallyGetGold();
    // A tutorial run counts as 0 stars for AddIDFirst, Reward and the difficulty step below,
    // whatever was earned.
    const int stars = NoviceGuide::Instance()->IsNoviceGuide() ? 0 : run->nowStar;
    if (stars > 1) {
        AccountSongDataCtrl* first = AccountSongDataCtrl::Instance();
        first->AddIDFirst(song);
        first->WriteData();
    }
    user->Reward(song, coins, stars);
    // The stars shown rise the stored ones also after the tutorial run; the star change marks
    // the profile here, so the result is written with its coins.
    if (BlockLogic::curGameType != GameType::Endless && user->data().ChangeStar(song, run->nowStar)) {
        user->dataChange = true;
    }
    // Only a run that beats the stored best is told it is a new one.
    newBest_ = run->sorce > user->GetTopScore(song);
    // Must follow the comparison above: once the score is stored, it could no longer be greater
    // than the best.
    user->SetTopScore(song, run->sorce);
    // Three stars move the song's difficulty progress by one step at most: 0 to 1 in any model,
    // then 1 to 2 only when the run was played in DifficultyModel::Difficulty. A first three-star
    // run in that model still gives 1, not 2.
    if (stars == 3) {
        const int progress = user->GetDifficultyModel(song);
        if (progress == 0) {
            user->SetDifficultyModel(song, 1);
        } else if (progress == 1 && blocks->m_DifficultyModel == DifficultyModel::Difficulty) {
            user->SetDifficultyModel(song, 2);
        }
    }
}

void AccountViewCtrl::OpenFrom() {
    // The result is recorded once per run (the screen opens again after the ore mine), and is
    // on the disk, stars, best score and coins together, before the screen shows it.
    SaveStep step;
    // The Account state marks a run already recorded: a second opening skips PalyedSong and keeps
    // tutorialRun_ and newBest_ from the first.
    if (GameLogic::Instance()->State() != GameState::Account) {
        // Taken now: the ore mine marks the tutorial done right after opening this screen,
        // before a window's frame shows the result.
        tutorialRun_ = NoviceGuide::Instance()->IsNoviceGuide();
        PalyedSong();
        step.Name(fmt::format("result of song {}: {} stars, score {}, {} coins",
                              BlockLogic::Instance()->lastSongId, GameRunData::Instance()->nowStar,
                              GameRunData::Instance()->sorce, GameRunData::Instance()->FinallyGetGold()));
    }
    GameLogic::Instance()->SetState(GameState::Account);
    step.Then([this] { ShowResult(); });
}

void AccountViewCtrl::ShowResult() {
    ViewCtrl::OpenFrom();
    GameLogic::Instance()->SetState(GameState::Account);
    // Fetched after the base OpenFrom, which opens the view. It can still be null, so view calls
    // are guarded while effects, sounds and events run regardless.
    AccountsView* view = GetAccountsView();

    BlockLogic* blocks = BlockLogic::Instance();
    GameRunData* run = GameRunData::Instance();
    UserDataCtrl* user = UserDataCtrl::Instance();
    PlayerLogic* player = PlayerLogic::Instance();
    const int32_t song = blocks->lastSongId;
    const int coins = run->FinallyGetGold();
    const bool tutorial = tutorialRun_;
    const bool endless = BlockLogic::curGameType == GameType::Endless;

    if (view) {
        view->SetGain(coins);
        view->SetGold(user->GetAllGold());
        // The total already contains the coins, since PalyedSong handed them to Reward earlier;
        // CountUp therefore gets both the gain and the final total.
        view->CountUp(coins, user->GetAllGold());
    }

    // The stars shown; the stored ones rise to them also after the tutorial run.
    const int shown = endless ? 3 : run->nowStar;
    SongViewCtrl::Instance()->RefeshListData(song);
    if (view) {
        view->SetRewardUsable(true);
        view->GetStar(shown);
    }
    // Goes by the stars earned, not those shown: an endless run with 0 stars displays three but
    // plays no win sound.
    if (run->nowStar > 0) AudioMgr::Instance()->PlayOneShot(ShotName::overWin);

    if (view) view->SetScore(run->sorce);
    GameRunViewCtrl::Instance()->CloseFrom();

    EffectMgr* effects = EffectMgr::Instance();
    effects->PlayEffect(EffectType::BS_UIEffect_Fireworks_001, EffectDimensionality::_3D,
                        glm::vec3(25.0f, -1.02f, 7.83f), glm::vec3(0.0f), 10.0f, true, false, false);
    effects->PlayEffect(EffectType::BS_UIEffect_Fireworks_002, EffectDimensionality::_3D,
                        glm::vec3(25.0f, 0.0f, 13.41f), glm::vec3(0.0f), 10.0f, true, false, false);

    AdvertMgr::Instance()->WatchBanner();

    if (view) view->SetSongHeader(song);
    player->HideBullet();
    if (view && tutorial) view->ShowReStart(false);

    // The stored best already includes this run, so only newBest_ can tell a new record from an
    // old best: after beating 900 with 1000, GetTopScore gives 1000 and newBest_ is true.
    if (view) view->SetBestScore(user->GetTopScore(song), newBest_);

    // A run without coins skips the event, the coin effect and the sound together.
    if (coins != 0) {
        AnalyticsMgr::Instance()->LoginEvent(
            AnalyticsEvent::Coin_gain,
            {AnalyticsParam::Text(AnalyticsParamName::Coin_gain_type, CoinGainType::Finish_coin),
             AnalyticsParam::Integer(AnalyticsParamName::Coin_gain_value, coins)});
        UIGoldLogic::Instance()->InitUIGold(GetRectGoldPos(), {});
        AudioMgr::Instance()->PlayOneShot(ShotName::getGold);
    }

    if (view) view->SetStatistics(player->SongMaxCombo, player->TotalBlockCount);

    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Game_finish,
        {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongName(song)),
         AnalyticsParam::Text(AnalyticsParamName::Finish_star, std::to_string(run->nowstarCount())),
         AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsMgr::NewguideValue()),
         AnalyticsParam::Text(AnalyticsParamName::Finish_hp, std::to_string(run->health)),
         AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())});
}

void AccountViewCtrl::DisposeFrom() {
    // The view is tested before the base call, which disposes of it. Fireworks and banner are
    // taken down only when there was a view, so a call without one leaves them alone.
    if (GetView()) {
        EffectMgr::Instance()->HideEffect(EffectType::BS_UIEffect_Fireworks_001);
        EffectMgr::Instance()->HideEffect(EffectType::BS_UIEffect_Fireworks_002);
        ViewCtrl::DisposeFrom();
        AdvertMgr::Instance()->HideBanner();
        return;
    }
    ViewCtrl::DisposeFrom();
}

void AccountViewCtrl::BackClick() {
    EquipViewCtrl::Instance()->RefreshEquip();
    AudioMgr::Instance()->BtnSoun();
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_home,
                                         SongParams(BlockLogic::Instance()->lastSongId));
    const int32_t played = BlockLogic::Instance()->playCount();
    const bool gradeDue = GameRunData::Instance()->nowStar >= 2 && UserDataCtrl::Instance()->IsFirstGrade();
    // Goes straight home on a count of 0, on odd counts and when the rating prompt may be due;
    // otherwise an interstitial is tried. Play 3 returns at once, play 4 with one star tries the
    // advertisement, and play 4 with three stars while IsFirstGrade holds returns at once.
    if (played == 0 || played % 2 == 1 || gradeDue) {
        BackMain();
        return;
    }
    // When an interstitial shows, the ads layer comes back here as it closes.
    if (!AdvertMgr::Instance()->WatchInterstitial(InterstitialRewardType::MainWnd)) BackMain();
}

void AccountViewCtrl::BackMain() {
    const int stars = GameRunData::Instance()->nowStar;
    DisposeFrom();
    MainViewCtrl::Instance()->OpenFrom();
    UserDataCtrl* user = UserDataCtrl::Instance();
    // The prompt needs a play count above 1, at least two stars and IsFirstGrade. WriteGrade runs
    // as soon as the prompt opens, without waiting for an answer.
    if (LogEventDataCtrl::Instance()->Data().playCount > 1 && stars > 1 && user->IsFirstGrade()) {
        GradeViewCtrl::Instance()->OpenFrom();
        user->WriteGrade();
    }
    GameRunViewCtrl::Instance()->CloseFrom();
    SongViewCtrl::Instance()->OpenFrom();
    PlayerLogic::Instance()->ResesTouchState();
}

void AccountViewCtrl::ResetStart() {
    DisposeFrom();
    BlockLogic* blocks = BlockLogic::Instance();
    const int32_t song = blocks->lastSongId;
    // The song player waits for the song last asked for; a replay asks for it again.
    blocks->ToPalyMp3Id = song;
    // Prepares a GameType::Normal run whatever type the finished one had, and does so before the
    // run view opens on it.
    blocks->PrepareBlockAndSong(song, GameType::Normal);
    GameRunViewCtrl::Instance()->OpenFrom();
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_replay, SongParams(song));
}

void AccountViewCtrl::ClickBox() {
    const int64_t keys = platform::HasPrefs() ? platform::Prefs().GetInt("getKeys", 0) : 0;
    // One key gives 2 missing, and the tip says so; with three or more nothing is shown. Without a
    // preferences store the count is 0, so 3 are missing.
    const int64_t missing = 3 - keys;
    if (missing <= 0) return;
    TipsViewViewCtrl::Instance()->SetDes(
        fmt::format(fmt::runtime(LanguageMgr::Instance()->GetString(LanguageID::check_needkey)), missing));
}

void AccountViewCtrl::RefeshList(int32_t songId) {
    if (AccountsView* view = GetAccountsView(); view && view->accountList)
        view->accountList->RefeshList(songId);
}

// Updates for songs that are not among the suggestions find no row and are dropped, so the caller
// need not check. HideMask and SetAuditionState work the same way.
void AccountViewCtrl::UpdateMask(int32_t songId, float fill) {
    AccountsView* view = GetAccountsView();
    if (AccountListItem* item = view && view->accountList ? view->accountList->FindItem(songId) : nullptr) {
        item->UpdateMask(fill);
    }
}

void AccountViewCtrl::HideMask(int32_t songId) {
    AccountsView* view = GetAccountsView();
    if (AccountListItem* item = view && view->accountList ? view->accountList->FindItem(songId) : nullptr) {
        item->HideMask();
    }
}

void AccountViewCtrl::SetAuditionState(int32_t songId, AccountListItem::AuditionState state) {
    AccountsView* view = GetAccountsView();
    if (AccountListItem* item = view && view->accountList ? view->accountList->FindItem(songId) : nullptr) {
        item->SetAuditionState(state);
    }
}

// Resets every row, whatever id is passed, so no suggestion keeps showing the stop icon.
void AccountViewCtrl::StopAudition(int32_t /*songId*/) {
    AccountsView* view = GetAccountsView();
    if (!view || !view->accountList) return;
    for (auto& item : view->accountList->songItemViews)
        item->SetAuditionState(AccountListItem::AuditionState::Pause);
}

// Position given to the coin effect in ShowResult; (0, 0) when there is no view.
glm::vec2 AccountViewCtrl::GetRectGoldPos() const {
    AccountsView* view = GetAccountsView();
    return view ? view->GoldShowPos : glm::vec2(0.0f);
}
