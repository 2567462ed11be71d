#pragma once
// The hand and the ore rock of the ore-mining screen.

#include <glm/glm.hpp>

#include <string>

#include "platform/scene/Node.h"
#include "platform/tween/Tween.h"

namespace platform::fx {
class Animator;
}

class Hammer {
  public:
    // Loads hammer 1 and the rock under the main object, both hidden.
    Hammer();

    inline static const std::string hammerPath = "Prefabs/Equips/BT_RightHand_Hammer";
    inline static const std::string orePath = "Prefabs/Models/BT_Diggings_001";
    static constexpr glm::vec3 originPos{0.0f, -0.73f, -3.97f};
    static constexpr glm::vec3 orePos{0.0f, -3.0f, 5.0f};
    static constexpr glm::vec3 hidePos{5000.0f, 5000.0f, 5000.0f};
    static constexpr glm::vec3 kStrikeFacing{0.0f, 80.0f, 0.0f};

    platform::NodeHandle hammerObj;
    platform::NodeHandle oreObj;
    platform::NodeHandle oreCamera;  // the start scene's "OreCamera", when there is one
    platform::fx::Animator* animator = nullptr;
    platform::tween::Tween jumpTweener;

    void ShowHammerState(bool state);
    void PlayAnimator();
    int GetAnimatorState() const;
    void PlayEffect();
};
