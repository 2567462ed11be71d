/*
 * Moves a run between ready, block run, coin lane, pause, death and result, and opens or closes
 * the views that go with each step. SetState keeps one step of history in lastState_, which
 * GameContinue reads to decide whether it may resume, while runPhase_ tells it which phase to
 * resume into. A health message reaches CheckHealth through ProcessEvent and leads to GameOver at
 * zero or less. Losing the foreground during a run takes the same GamePause path as a death does.
 */
#include "gameplay/GameLogic.h"

#include "economy/OreViewCtrl.h"
#include "frame/CommonComs.h"
#include "frame/MainScript.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "music/ShotName.h"
#include "platform/tween/PropertyTweens.h"
#include "player/EffectMgr.h"
#include "player/NoviceGuide.h"
#include "player/PlayerLogic.h"
#include "player/SceneConst.h"
#include "player/VibrateTool.h"
#include "save/AppSetDataCtrl.h"
#include "save/PauseSaves.h"
#include "ui/AccountViewCtrl.h"
#include "ui/DiedViewCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/MainBGViewCtrl.h"
#include "ui/MainViewCtrl.h"
#include "services/AnalyticsMgr.h"

GameLogic::GameLogic() { Register(); }

void GameLogic::SetState(GameState s) {
    lastState_ = state_;
    state_ = s;
}

void GameLogic::GameReady() {
    SetState(GameState::GameReady);
    // Clears a GoldRun left by an earlier run, which would make GameContinue skip the music.
    runPhase_ = GameState::BlockRun;
    MainViewCtrl::Instance()->CloseFrom();
    GameRunViewCtrl::Instance()->OpenFrom();
}

void GameLogic::GameStart() {
    GameRunViewCtrl::Instance()->SetGuideState(false);
    // No pause during the tutorial run.
    GameRunViewCtrl::Instance()->SetPauseBtn(!NoviceGuide::Instance()->IsNoviceGuide());
    SetState(GameState::BlockRun);
    runPhase_ = GameState::BlockRun;
    BlockLogic::Instance()->GameStart();
}

void GameLogic::GamePause() {
    // Only a running phase is recorded, so pausing again while already paused keeps the phase to
    // return to.
    if (state_ == GameState::BlockRun || state_ == GameState::GoldRun) runPhase_ = state_;
    NativeAudioMgr::Instance()->Pause();
    SetState(GameState::Pause);
}

void GameLogic::GameContinue() {
    switch (lastState_) {
        case GameState::GameReady:
        case GameState::BlockRun:
        case GameState::Pause:
        case GameState::Died:
            if (DiedViewCtrl::HasInstance()) DiedViewCtrl::Instance()->CloseFrom();
            // A pause or death in the coin lane goes back to the lane: the song is over.
            if (runPhase_ == GameState::GoldRun) {
                SetState(GameState::GoldRun);
                break;
            }
            // The audio picks up at the run clock, so the music lines up with the blocks again.
            NativeAudioMgr::Instance()->ContinueAudio(BlockLogic::Instance()->blockPlayTime);
            SetState(GameState::BlockRun);
            break;
        case GameState::GoldRun:
            SetState(GameState::GoldRun);
            break;
        default:
            break;
    }
}

void GameLogic::GameOver() {
    // Pausing first stops the audio and records the phase. The next SetState then leaves
    // lastState_ as Pause, a value GameContinue accepts after a death.
    GamePause();
    SetState(GameState::Died);
    AudioMgr::Instance()->Sound(ShotName::Eroor);
    DiedViewCtrl::Instance()->OpenFrom();
}

void GameLogic::CheckHealth() {
    if (GameRunData::Instance()->health <= 0) GameOver();
}

void GameLogic::QuitNO() {
    // After a death the state is Died, so this does nothing.
    if (state_ == GameState::Pause) GameContinue();
}

void GameLogic::ReturnMianWind() {
    SetState(GameState::Wind);
    if (DiedViewCtrl::HasInstance()) DiedViewCtrl::Instance()->CloseFrom();
    GameRunViewCtrl::Instance()->CloseFrom();
    AccountViewCtrl::Instance()->OpenFrom();
}

void GameLogic::ApplicationPauseChanged(bool paused) {
    if (paused) {
        WritePauseSaves();
        if (state_ == GameState::BlockRun || state_ == GameState::GoldRun) {
            Background();
        } else if (state_ == GameState::Died) {
            GameRunViewCtrl::Instance()->HiedText(false);
        }
    } else if (state_ == GameState::AdsWait || state_ == GameState::Pause || state_ == GameState::Died) {
        GameRunViewCtrl::Instance()->HiedText(true);
    } else if (lastState_ == GameState::Wind) {
        MainBGViewCtrl::Instance()->PlayBGMusic();
    }
}

void GameLogic::Background() {
    GamePause();
    GameRunViewCtrl::Instance()->Pause();
    PlayerLogic::Instance()->PauseHook();
}

void GameLogic::RewardEnd() {
    GameRunViewCtrl::Instance()->CloseFrom();
    EffectMgr::Instance()->PlayEffect(EffectType::BT_UIEF_Conversion_001, EffectDimensionality::_3D,
                                      glm::vec3(0.0f), glm::vec3(0.0f), 2.0f, true, false, false);
    // A timer still pending from an earlier call is killed, so the rewards are not opened twice.
    // The new tween's value is unused; it serves as a delay.
    rewardTimer.Kill();
    rewardTimer =
        platform::tween::ValueTo(0.0f, 1.0f, 0.8f).OnComplete([] { OreViewCtrl::Instance()->OpenFrom(); });
    AnalyticsMgr::Instance()->LoginEvent(AnalyticsEvent::Game_reward, AnalyticsMgr::SongParams());
}

void GameLogic::Vibrate() {
    if (AppSetDataCtrl::Instance()->canVibration()) ToVibrate();
}

void GameLogic::ToVibrate() { VibrateTool::Instance()->StartVibrate(); }

void GameLogic::ProcessEvent(const MessageBody& message) {
    // Other registered messages are ignored here.
    if (message.msgId == MsgId(RunningMes::RefeshHealth)) CheckHealth();
}
