#pragma once
// The player's right hand: follows the thrown weapon in front of the camera, tilts near the
// track edges and swings on hits. One hand model per weapon id, loaded on first use.

#include <glm/glm.hpp>

#include <map>
#include <string>

#include "platform/scene/Node.h"

namespace platform {
class Camera;
}
namespace platform::fx {
class Animator;
class ParticleSystem;
}  // namespace platform::fx

class Sword {
  public:
    // Loads hand 1 under the main object; applies the song flash rule.
    Sword();

    inline static const std::string handPath = "Prefabs/Equips/BT_RightHand_";
    inline static const std::string effectPath = "Prefabs/Effects/3DEffect/BT_EF_WeaponFlash_001";
    inline static const std::string trailPath =
        "BT_HandPoint_001/Bone002/Bone003/BT_WeaponPoint_001/BT_EF_WeaponTrail_001";
    inline static const std::string flashPath =
        "BT_HandPoint_001/Bone002/Bone003/BT_WeaponPoint_001/BT_Weapon/EFPoint";
    static constexpr glm::vec3 originPos{25.0f, 2.856f, -0.814f};
    static constexpr glm::vec3 hidePos{5000.0f, 5000.0f, 0.0f};

    int32_t animationState = 1;  // current swing, 1 to 5
    float limitRotateValue = 20.0f;
    float originY = 0.0f;  // current tilt, degrees
    std::map<int32_t, platform::NodeHandle> swordDic;
    platform::NodeHandle swordObj;
    platform::NodeHandle swordTrans;
    platform::fx::Animator* animator = nullptr;
    platform::NodeHandle partTrans;
    platform::fx::ParticleSystem* particleSystem = nullptr;
    platform::NodeHandle flashPoint;
    platform::NodeHandle flashEffectTrans;
    platform::Camera* mainCamera = nullptr;
    int32_t curIndex = 1;

    // The hand template path of a weapon id: "Prefabs/Equips/BT_RightHand_007".
    static std::string HandPath(int32_t index);

    // The hand of weapon `index`; a missing model falls back to hand 1 (logged).
    void ChangeSwordByIndex(int32_t index);
    void PlayAttackAnimation();
    void SetLongState(bool state);
    // Follows the thrown weapon at `p`; only y and z outside the central band.
    void MovePos(const glm::vec3& p);
    void RotateValue(float value);
    void ResetValue();
    void ResetRotateValue();
    void SetTransPostionZ(float disZ);
    // The flash on "EFPoint" for songs of effect type 2, else out of sight.
    void InitEffectType();

  private:
    platform::Node* LoadHand(int32_t index);
    void TakeHand(platform::Node* hand);
    void ApplyRotation();
};
