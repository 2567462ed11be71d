/*
 * Connects the run's data and game state with the in-run display. Button messages come in through
 * ProcessEvent and become calls on the game, sound, adverts and other screens; in the other
 * direction, callers such as the revive offer use the small setters, which fetch the view afresh
 * and do nothing without one. Numbers are read from GameRunData at the moment of drawing, so that
 * data has to be updated before the matching call here. Two fields carry state between calls:
 * nowGold, the coin figure last shown, and endlessState, which keeps the start of an endless run
 * from being logged twice.
 */
#include "ui/GameRunViewCtrl.h"

#include <algorithm>
#include <string>

#include "config/LanguageMgr.h"
#include "economy/SceneEquipViewCtrl.h"
#include "frame/CommonComs.h"
#include "frame/MainScript.h"
#include "frame/TimeMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "platform/uikit/Text.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "player/SceneConst.h"
#include "save/EquipDataMgr.h"
#include "save/LogEventDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "services/AdvertMgr.h"
#include "services/AnalyticsMgr.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "ui/PatternViewCtrl.h"
#include "ui/PatternViewCtrl1.h"
#include "ui/SongViewCtrl.h"

GameRunViewCtrl::GameRunViewCtrl() {
    UIManager::RegisterView<GameRunView>(UIView::GameRunView);
    // Kept by the scheduler for the process; a retired controller has no view and idles.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        // The scheduler counts in milliseconds and the view in seconds: a 16 ms frame steps the
        // effects by 0.016.
        time->AddEvent(Utils::Time::TimeState::Float, [this](int32_t, float ms) {
            if (GameRunView* view = GetGameRunView()) view->Step(ms * 0.001f);
        });
    }
}

// The coins the run would pay so far. For example, 12 coins from hits, 2 stars and a score of 345
// give 12 + 20 + 34 = 66; the division drops the remainder, and kMaxGold caps the sum.
int32_t GameRunViewCtrl::CoinEstimate() {
    const GameRunData* data = GameRunData::Instance();
    return std::min(GameRunData::kMaxGold, data->hitGoldCount + 10 * data->nowStar + data->sorce / 10);
}

// The pause window is not handled here, because the view opens and closes it right after sending
// the message.
void GameRunViewCtrl::ProcessEvent(const MessageBody& message) {
    switch (message.msgId) {
        case MsgId(RunningMes::PauseClick):
            AudioMgr::Instance()->BtnSoun();
            GameLogic::Instance()->GamePause();
            // The banner is up only for the pause: both ways out, continue and end, hide it again.
            AdvertMgr::Instance()->WatchBanner();
            break;
        case MsgId(RunningMes::ContinueClick):
            AudioMgr::Instance()->BtnSoun();
            GameLogic::Instance()->GameContinue();
            AdvertMgr::Instance()->HideBanner();
            break;
        case MsgId(RunningMes::ENDClick):
            EndClick();
            break;
        case MsgId(RunningMes::SceneEquip):
            // The pattern screens are only closed here, to make room for the equipment screen;
            // GameStart disposes them once the run begins.
            if (PatternViewCtrl::HasInstance()) PatternViewCtrl::Instance()->CloseFrom();
            if (PatternViewCtrl1::HasInstance()) PatternViewCtrl1::Instance()->CloseFrom();
            SceneEquipViewCtrl::Instance()->OpenFrom();
            break;
        case MsgId(RunningMes::GameStart):
            GameStart();
            break;
        default:
            break;
    }
}

// Leaves the run from the pause window. The event is built first, while nowStar and health still
// hold this run's figures; the blocks and the song are torn down after that.
void GameRunViewCtrl::EndClick() {
    const GameRunData* data = GameRunData::Instance();
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Game_out,
        {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
         AnalyticsParam::Text(AnalyticsParamName::Finish_star, std::to_string(data->nowStar)),
         AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsMgr::NewguideValue()),
         AnalyticsParam::Text(AnalyticsParamName::Finish_hp, std::to_string(data->health)),
         AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())});
    AudioMgr::Instance()->BtnSoun();
    UserDataCtrl::Instance()->WriteNovice();
    BlockLogic::Instance()->Reset();
    NativeAudioMgr::Instance()->AudioEnd();
    GameLogic::Instance()->ReturnMianWind();
    PlayerLogic::Instance()->ResesTouchState();
    AdvertMgr::Instance()->HideBanner();
}

// The menu screens close before this one opens. What follows sets up the display for a run that
// waits for its first touch.
void GameRunViewCtrl::OpenFrom() {
    if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->CloseFrom();
    if (MainBGViewCtrl::HasInstance()) MainBGViewCtrl::Instance()->Close();
    ViewCtrl::OpenFrom();
    // An endless run skips this, so score, hearts, stars and coins stay as they are when the
    // screen opens again.
    if (BlockLogic::curGameType != GameType::Endless) {
        Reset();
        // The cached figure and the label are set together: RefeshGold skips the label when the
        // estimate equals nowGold, so the two must agree.
        nowGold = 0;
        if (GameRunView* view = GetGameRunView()) view->SetGold("+0");
    }
    GameRunView* view = GetGameRunView();
    if (view) view->SetBarEffect(true);
    // Stands ahead of the view check, so it takes effect even when there is no view.
    if (!CommonComs::MainScript || CommonComs::MainScript->BulletTest) {
        SceneConst::SetPanDingXianZ(SceneConst::RunPanDingXianZ);
    }
    if (!view) return;
    // The tutorial runs without the equipment button and without visible hearts.
    const bool tutorial = NoviceGuide::Instance()->IsNoviceGuide();
    view->ShowEquipClick(!tutorial);
    view->SetHealthVisible(!tutorial);
    view->SetPauseBtn(false);
    // Undoes the switch-off made by the touch that started the previous run; without it a view
    // used again would ignore the tap.
    view->SetStartTouchable(true);
    // The progress bar is shown for the Normal type alone.
    view->SetBarState(BlockLogic::curGameType == GameType::Normal);
}

// The bar effect is switched off before the base class closes the screen, while the view can still
// be reached. The equipment screen opened from this one is disposed along with it.
void GameRunViewCtrl::CloseFrom() {
    BlockLogic::Instance()->ClearBlock();
    if (SceneEquipViewCtrl::HasInstance()) SceneEquipViewCtrl::Instance()->DisposeFrom();
    if (GameRunView* view = GetGameRunView()) view->SetBarEffect(false);
    ViewCtrl::CloseFrom();
    LogEventDataCtrl::Instance()->WriteData();
}

void GameRunViewCtrl::SetLanguage() {
    GameRunView* view = GetGameRunView();
    if (!view) return;
    LanguageMgr* lang = LanguageMgr::Instance();
    if (view->guideText) view->guideText->text = lang->GetString(LanguageID::game_tip);
    if (view->dragHintText) view->dragHintText->text = lang->GetString(LanguageID::game_draghint);
    if (view->continueText) view->continueText->text = lang->GetString(LanguageID::pause_continue);
    if (view->endText) view->endText->text = lang->GetString(LanguageID::pause_exit);
    // The word sits on the combo node itself, while the count beside it is a child text written by
    // SetComboValue, so a change of language leaves the number alone.
    if (view->combo) {
        if (auto* label = view->combo->GetComponent<platform::Text>())
            label->text = lang->GetString(LanguageID::game_combo);
    }
}

// Returns data and display to the start of a run. The data goes first, because the hearts below
// are drawn from its fresh health value. The coin label is not covered; OpenFrom sets it next to
// this call.
void GameRunViewCtrl::Reset() {
    GameRunData::Instance()->Reset();
    GameRunView* view = GetGameRunView();
    if (view) {
        view->ShowPauseWind(false);
        // A hint left from an earlier run would otherwise hang on until its own timer ends.
        view->ShowDragHint(false);
        view->SetScore("0");
    }
    // Writes "x0" without the pop. It checks for the view itself, so it can stand before the null
    // check.
    SetComboValue(0, false);
    if (!view) return;
    view->SetHearts(GameRunData::Instance()->health, true);
    view->SetBar(0.0f);
    view->SetStar(0);
}

// Shows a hit that is already counted: the score must be in GameRunData before this call, or the
// label lags one hit behind.
void GameRunViewCtrl::HitLogic() {
    GameRunView* view = GetGameRunView();
    if (!view) return;
    view->ShowLight();
    view->SetScore(std::to_string(GameRunData::Instance()->sorce));
    RefeshGold();
}

// Leaves the label alone while the figure is unchanged, which spares building a string on many
// hits: a score going from 340 to 345 adds no coin.
void GameRunViewCtrl::RefeshGold() {
    const int32_t estimate = CoinEstimate();
    if (estimate == nowGold) return;
    nowGold = estimate;
    if (GameRunView* view = GetGameRunView()) view->SetGold("+" + std::to_string(estimate));
}

void GameRunViewCtrl::SetStar(int star) {
    if (GameRunView* view = GetGameRunView()) view->SetStar(star);
    // Each star is worth ten coins in the estimate. That reads nowStar from the data and not the
    // argument, so nowStar has to be raised first.
    RefeshGold();
}

void GameRunViewCtrl::SetBar(float value) {
    if (GameRunView* view = GetGameRunView()) view->SetBar(value);
}

// The label pops only for a count above or below 0 with doing set, so a broken combo or a reset
// changes the text quietly.
void GameRunViewCtrl::SetComboValue(int count, bool doing) {
    GameRunView* view = GetGameRunView();
    if (!view) return;
    view->SetComboText("x" + std::to_string(count));
    if (count != 0 && doing) view->ComboDoing();
}

void GameRunViewCtrl::ShakeSlight() {
    if (GameRunView* view = GetGameRunView()) view->SlightAnimation();
}

void GameRunViewCtrl::SetMissPos(float x, float y, float z) {
    if (GameRunView* view = GetGameRunView()) view->SetMissPos({x, y, z});
}

// Goes with SetMissPos: this starts the timer that takes the placed marker away again.
void GameRunViewCtrl::ShowSuiPing() {
    if (GameRunView* view = GetGameRunView()) view->ShowMissLight();
}

// Takes the health left after the loss, which picks the heart to blink; the hearts below it are
// not redrawn.
void GameRunViewCtrl::RefreshHeath(int count) {
    if (GameRunView* view = GetGameRunView()) view->ReduceBlood(count);
}

// Lights the hearts up to the count and clears none beyond it, unlike SetHeathValue.
void GameRunViewCtrl::AddHealth(int count) {
    if (GameRunView* view = GetGameRunView()) view->SetHearts(count, false);
}

// Redraws the whole row from the stored health, dark hearts included. After a paid revive it is
// called once RecoverHealth has run, since it shows whatever the data holds at that moment.
void GameRunViewCtrl::SetHeathValue() {
    if (GameRunView* view = GetGameRunView()) view->SetHearts(GameRunData::Instance()->health, true);
}

void GameRunViewCtrl::SetGuideState(bool state) {
    if (GameRunView* view = GetGameRunView()) view->SetGuideState(state);
}

void GameRunViewCtrl::SetPauseBtn(bool state) {
    if (GameRunView* view = GetGameRunView()) view->SetPauseBtn(state);
}

// Only opens the window; the game's state and the banner are changed by the PauseClick message,
// not here.
void GameRunViewCtrl::Pause() {
    if (GameRunView* view = GetGameRunView()) view->ShowPauseWind(true);
}

void GameRunViewCtrl::HidePauseWnd() {
    if (GameRunView* view = GetGameRunView()) view->ShowPauseWind(false);
}

void GameRunViewCtrl::HiedText(bool state) {
    if (GameRunView* view = GetGameRunView()) view->HiedText(state);
}

void GameRunViewCtrl::ShowEquipClick(bool state) {
    if (GameRunView* view = GetGameRunView()) view->ShowEquipClick(state);
}

void GameRunViewCtrl::SetBarState(bool state) {
    if (GameRunView* view = GetGameRunView()) view->SetBarState(state);
}

// Starts the waiting run. The state is tested here as well as in the view, so a message arriving
// in any other state changes nothing.
void GameRunViewCtrl::GameStart() {
    if (GameLogic::Instance()->State() != GameState::RunWait) return;
    const bool endless = BlockLogic::curGameType == GameType::Endless;
    // A run of another type clears the mark, so the next endless run is logged as a new start.
    if (!endless) endlessState = 0;
    GameLogic::Instance()->GameStart();
    // A new player learns the drag in the first seconds of the tutorial.
    if (GameRunView* view = GetGameRunView(); view && NoviceGuide::Instance()->IsNoviceGuide())
        view->ShowDragHint(true);
    // The run no longer needs the pattern screens, so they are disposed and not just closed.
    if (PatternViewCtrl::HasInstance()) PatternViewCtrl::Instance()->DisposeFrom();
    if (PatternViewCtrl1::HasInstance()) PatternViewCtrl1::Instance()->DisposeFrom();
    // Everything below is only the start event. The first start of an endless run logs it and sets
    // endlessState to 1; a later endless start returns here until a run of another type has set it
    // back to 0.
    if (endlessState == 1) return;
    AnalyticsMgr::Instance()->LoginEvent(
        AnalyticsEvent::Game_start,
        {AnalyticsParam::Text(AnalyticsParamName::Song_name, SongViewCtrl::Instance()->GetSongName()),
         AnalyticsParam::Text(AnalyticsParamName::Weapon_number, EquipDataMgr::Instance()->GetEquipedID()),
         AnalyticsParam::Text(AnalyticsParamName::Newguide, AnalyticsMgr::NewguideValue()),
         AnalyticsParam::Text(AnalyticsParamName::Endless, BlockLogic::GetCurGameType())});
    if (endless) endlessState = 1;
}
