#pragma once
// The main camera's rig during a run and in the menus: reset, the glide into the run pose,
// and the forward dash that camera cues in the chart ask for.

#include <glm/vec3.hpp>

#include "frame/Singleton.h"
#include "platform/scene/Node.h"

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
    // Lunges 2 units forward in 0.4 s and comes back in 0.5 s.
    void MoveBackCamera();
};
