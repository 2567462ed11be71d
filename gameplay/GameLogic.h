#pragma once
// The one global run state and the operations that move a run through its states.

#include <array>

#include "frame/Messages.h"
#include "gameplay/GameLogicMess.h"
#include "gameplay/GameState.h"
#include "platform/tween/Tween.h"

class GameLogic : public GameLogicMess<GameLogic> {
  public:
    GameLogic();

    GameState State() const { return state_; }
    // Every change, even to the same value, first copies the old state into LastState.
    void SetState(GameState s);
    GameState LastState() const { return lastState_; }
    void SetLastState(GameState s) { lastState_ = s; }

    void GameReady();
    void GameStart();
    void GamePause();
    void GameContinue();
    void GameOver();
    void CheckHealth();
    void QuitNO();
    void ReturnMianWind();
    void ApplicationPauseChanged(bool paused);
    void Background();
    // End of a completed run, after the weapon's end flight: the reward effect, then the
    // rewards 0.8 s later. The state stays as it is.
    void RewardEnd();
    // On every block hit and miss, when the player allows vibration.
    void Vibrate();
    void ToVibrate();
    // The phase a pause or a death interrupted (BlockRun or GoldRun): continuing resumes
    // into it, and only BlockRun has a song to resume.
    GameState RunPhase() const { return runPhase_; }
    // The 0.8 s wait between the reward effect and the rewards.
    platform::tween::Tween rewardTimer;

    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;

  private:
    static constexpr std::array<uint16_t, 3> kIds{MsgId(RunningMes::RefeshHealth), MsgId(GameLogicMes::Test),
                                                  MsgId(GameLogicMes::OpenTrailPanel)};
    GameState state_ = GameState::None;
    GameState lastState_ = GameState::None;
    GameState runPhase_ = GameState::BlockRun;
};
