#pragma once
// The player's finger on the track: drags the thrown weapon, tests blocks and bonus coins
// for hits every frame of a run, and owns the combo and the run's hit statistics.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

#include "frame/Singleton.h"

namespace Utils::Time {
class TimeMgr;
}

namespace platform {
class Camera;
}
class Bullet;
class Sword;
class Hammer;
class BlockBase;
class Gold;
enum class GameState : int32_t;

class PlayerLogic : public Utils::Singleton<PlayerLogic> {
  public:
    PlayerLogic();
    ~PlayerLogic();

    platform::Camera* uiCamera = nullptr;
    platform::Camera* mainCamera = nullptr;

    int32_t combo = 0;
    int32_t SongMaxCombo = 0;     // highest combo of this run
    int32_t TotalBlockCount = 0;  // blocks struck in this run

    float bulletHitDisX = 1.0f;     // lateral reach of a hit
    float bulletHitDisY = 1.5f;     // vertical reach of a block hit
    float bulleDisforward = -2.0f;  // hit window on the depth difference, inclusive
    float bulleDisbehind = 2.0f;
    int32_t maxBlockCheckCount = 4;  // blocks tested per frame
    float middleCombo = 10.0f;       // 2 points and the middle track speed from here
    float maxCombo = 30.0f;          // 3 points and the top track speed from here
    float moveRateScale = 0.1f;      // applied to the sensitivity setting
    float cutScale = 200.0f;         // screen pixels per world unit across the track

    // Touch state: idle until a held frame, dragging once the finger has moved.
    bool firstTouch = true;
    bool firstMove = true;
    glm::vec2 firstTouchPos{0.0f};  // pixels; the drag is measured from here
    glm::vec2 lastPos{0.0f};
    glm::vec2 offest{0.0f};
    // Steering keys (desktop): the weapon moves as a drag would, at this many world units a
    // second, while the pointer is up.
    float keySpeed = 6.0f;
    bool keySteering = false;
    glm::vec2 keyTravel{0.0f};  // world units since the keys' anchor

    // Creates the weapon, the hand and the hammer, and joins the frame tick. Once.
    void Init();
    // The frame step; the arguments are unused.
    void _Update(int32_t t1, float t2);
    // One frame of steering by the keys; `milliseconds` is the frame's length.
    void SteerByKeys(float milliseconds);

    Bullet* bullet() const { return bullet_.get(); }
    Sword* sword() const { return sword_.get(); }
    Hammer* hammer() const { return hammer_.get(); }
    glm::vec3 BulletPos() const;
    // The profile's touch sensitivity, read afresh on every use and kept to the slider's range.
    float moveSpeed() const;

    void GameReady();
    void AddCombo(bool doing);
    // Makes the hit and coin effects of a song theme ahead of its run, so hits make none.
    static void WarmEffects(int effectType);
    void ResetCombo();
    void ResesTouchState();
    void SetSwordPos(float value);
    void HideBullet();
    void ChangeEquip();
    void PreviewEquip(int32_t equipId);
    // Freezes and restarts the thrown weapon's own animation while the run is paused.
    void PauseHook();
    void ResumeHook();
    void ShowHammerState(bool state);
    void PlayHammerAnimator();
    void PlayDiamonEffect();

    // One frame's hit test: up to four blocks in a song, every coin in the coin lane.
    void Hit(GameState state);
    void CheckBullet(BlockBase* block);
    void CheckGoldBullet(Gold* gold);

  private:
    // Screen pixels per world unit across the track, from the current screen width.
    void UpdateCutScale();

    std::unique_ptr<Bullet> bullet_;
    std::unique_ptr<Sword> sword_;
    std::unique_ptr<Hammer> hammer_;
    // The scheduler this object ticks in; a second boot in one process brings a new one.
    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
};
