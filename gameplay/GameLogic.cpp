#include "gameplay/GameLogic.h"

#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "music/ShotName.h"
#include "save/PauseSaves.h"

GameLogic::GameLogic() { Register(); }

void GameLogic::SetState(GameState s) {
    lastState_ = state_;
    state_ = s;
}

void GameLogic::GameReady() { SetState(GameState::GameReady); }

void GameLogic::GameStart() { SetState(GameState::BlockRun); }

void GameLogic::GamePause() {
    NativeAudioMgr::Instance()->Pause();
    SetState(GameState::Pause);
}

void GameLogic::GameContinue() {
    switch (lastState_) {
        case GameState::GameReady:
        case GameState::BlockRun:
        case GameState::Pause:
        case GameState::Died:
            NativeAudioMgr::Instance()->ContinueAudio(0);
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
    GamePause();
    SetState(GameState::Died);
    AudioMgr::Instance()->Sound(ShotName::Eroor);
}

void GameLogic::CheckHealth() {
    if (GameRunData::Instance()->health <= 0) GameOver();
}

void GameLogic::QuitNO() {
    if (state_ == GameState::Pause) GameContinue();
}

void GameLogic::ReturnMianWind() { SetState(GameState::Wind); }

void GameLogic::ApplicationPauseChanged(bool paused) {
    if (paused) {
        WritePauseSaves();
        if (state_ == GameState::BlockRun || state_ == GameState::GoldRun) Background();
    }
}

void GameLogic::Background() { GamePause(); }

void GameLogic::ProcessEvent(const MessageBody& message) {
    if (message.msgId == MsgId(RunningMes::RefeshHealth)) CheckHealth();
}
