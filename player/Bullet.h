#pragma once
// The thrown weapon: flies in when a run starts, follows the drag inside the track while the
// song plays, and flies off down the track at the end, which hands the run to the rewards.

#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

class Equip;
class Sword;

class Bullet {
  public:
    Equip* equip = nullptr;         // the model record in use
    platform::NodeHandle GamObj;    // the model's root; empty until the first start
    platform::NodeHandle Son;       // "BulletChild"
    platform::NodeHandle grandSon;  // "BulletGrandson": the point that strikes

    glm::vec3 startPos2{25.0f, 2.1f, 2.8f};  // the run position
    glm::vec3 startPos1{25.0f, 1.1f, 7.0f};  // only z: where a preview entry ends
    glm::vec3 touchPos{0.0f};                // the drag anchor
    float bulletBottom = 0.5f;
    float bulletTop = 4.5f;
    float moveRate = 1.0f;  // hand tilt step per drag update
    float time = 2.0f;      // seconds from the exit flight's start to the end of the run
    float timer = 0.0f;     // exit-flight clock
    // True while the weapon is in the central band of the track; read by the hand.
    inline static bool moveState = false;

    glm::vec3 readyPos() const { return {startPos2.x, startPos2.y, -5.0f}; }
    glm::vec3 overPos() const { return {startPos2.x, startPos2.y, 90.0f}; }
    static float bulletLeft();
    static float bulletRight();

    bool HasModel() const { return static_cast<bool>(GamObj); }
    glm::vec3 Pos() const;
    void SetPos(const glm::vec3& pos);
    glm::vec3 grandSonPos() const;
    glm::vec3 grandSonLocalPos() const;
    glm::vec3 SonPos() const;

    void GameReady();
    void ChangeEquip();
    void ToPreviewEquip(int32_t equipId);
    // Entry flight from behind the camera to the start line.
    void BulletStart(int32_t equipId, bool preview);
    void SetTouchPos();
    // Places the weapon at the anchor plus the drag, clamped to the track; false when a limit
    // was reached, so the caller moves its anchor.
    bool MoveBullet(float offestX, float offestY, Sword* sword);
    void PlayAnimation(int32_t state);
    // Exit flight down the track; the run ends two seconds into it.
    void BulletEnd();
    void Reset();

  private:
    // `equip` if its record still exists, else none (and `equip` is cleared).
    Equip* LiveEquip();
    // The current model out of sight, still active, its animation stopped.
    void ParkModel();
    // Runs once when the entry flight ends or is cut short.
    void OnStartEnd();
    platform::tween::Tween entry_;
    platform::tween::Tween exit_;
};
