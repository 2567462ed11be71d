#pragma once
// One loaded weapon model: the thrown weapon of a run or the weapon on the menu stand. It
// spins endlessly, pops on hits and plays one of five hit particles per swing.

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace platform::fx {
class Animator;
class ParticleSystem;
}  // namespace platform::fx

class Equip {
  public:
    // Finds the "BulletChild/BulletGrandson" hierarchy of `model`; the hit particles only
    // when not `show` (a stand model).
    Equip(platform::Node* model, int32_t equipID, bool show);

    platform::NodeHandle GameObj;
    platform::NodeHandle Son;
    platform::NodeHandle grandSon;  // the thrown weapon's hit point
    platform::NodeHandle effectObj;
    std::vector<platform::fx::ParticleSystem*> particleArr;
    std::array<platform::fx::ParticleSystem*, 5> particleSystemArr{};  // swings 1 to 5
    float curScale = 1.0f;  // the pop's start; stepped by hand rather than tweened, so hits allocate nothing
    platform::tween::Tween rotateTweener;
    platform::fx::Animator* animator = nullptr;
    int32_t equipID = 0;

    // The hit pop: up by 0.4 (at most 1.5), back to 1 over 0.5 s; then swing `index`'s
    // particles.
    void PlayAnimation(int32_t index);
    // Advances the pop by `seconds` (PreviewEquip steps every record once a tick).
    void StepPop(float seconds);
    bool IsPopping() const { return popping_; }
    // Hidden while parked at (−5000, −5000).
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::vec3& r);
    // The stand pose: (1, 4, 0.2) whatever `pos` is, rotated `rotate` + (16, 0, 0).
    void SetEquipPostion(const glm::vec3& pos, const glm::vec3& rotate, int32_t _equipID);
    void SetParticleState(bool state);
    // The whole model's layer, except "Line" and "PhotoMask" subtrees.
    void NeedChangeLayer(int layer);
    void PlayTimeLine();
    void StopTimeLine();

    platform::Node* Root() const { return GameObj.Get(); }

  private:
    void StartSpin();
    // Owns the spin: it is not one of the root's tweens, so killing those leaves it turning.
    std::shared_ptr<int> spinOwner_ = std::make_shared<int>(0);
    bool popping_ = false;
    float popTime_ = 0.0f;
};
