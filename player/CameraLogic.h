#pragma once
// The main camera's rig during a run and in the menus: reset, the glide into the run pose,
// and the forward dash that camera cues in the chart ask for.

#include <glm/vec3.hpp>

#include "frame/Singleton.h"
#include "platform/scene/Node.h"

namespace Utils::Time {
class TimeMgr;
}

namespace platform {
class Camera;
}

class CameraLogic : public Utils::Singleton<CameraLogic> {
  public:
    CameraLogic();

    platform::Camera* mainCamera = nullptr;
    platform::NodeHandle cameraTran;    // the camera itself, moved locally
    platform::NodeHandle CameraParent;  // its parent, placed in world space
    glm::vec3 startRotate{0.0f};        // the camera's local rotation at creation
    float retreatZ = 2.0f;              // the camera sits this far behind its parent

    glm::vec3 LocalPos() const;
    glm::vec3 Pos() const;
    glm::vec3 LocalEulerAngle() const;
    glm::vec3 CameraParentPos() const;

    void ResetPos();
    void Back(float time);
    void ResetCamera();
    // Lunges 2 units forward in 0.4 s and comes back in 0.5 s. Camera cues come many times a
    // song, so the dash is stepped here rather than made of new tweens each time.
    void MoveBackCamera();
    // One step of the dash; `seconds` of game time.
    void StepDash(float seconds);

  private:
    struct Dash {
        bool active = false;
        bool back = false;  // in the return half
        float elapsed = 0.0f;
        float fromZ = 0.0f;
    };
    void RegisterTick();

    Dash dash_;
    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
};
