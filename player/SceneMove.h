#pragma once
// Keeps a backdrop flowing: a scrolling track texture, a field of stars stepping towards the
// camera and a row of far mountains. Sits on the scene's "ColorChange/ScriptMove"; shaking
// it on a hit moves its parent.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace platform {
struct Material;
}

class SceneMove : public platform::Component {
  public:
    std::shared_ptr<platform::Material> material;  // may be absent
    float rate = 0.5f;                             // texture units per second
    // World units per repeat of the track texture: when set and the track moves, the
    // texture scrolls with it instead of at `rate`.
    float tileLength = 0.0f;
    float startValue = 0.0f;
    float curValue = 0.0f;
    platform::NodeHandle starParent;  // may be absent
    std::vector<platform::NodeHandle> transArr;
    platform::NodeHandle moveTrans;  // may be absent
    std::vector<platform::NodeHandle> mountainArr;
    float speed = 8.0f;  // mountains, units per second
    platform::NodeHandle parentTrans;
    glm::vec3 originPos{0.0f};
    // Where the scene data points, as slash paths below the parent: the renderer whose
    // material scrolls, the stars' parent, the mountains' parent.
    std::string trackPath;
    std::string starPath;
    std::string mountainPath;

    // Reads the start values and lays out stars and mountains; the first update does it if
    // not called before.
    void Start();
    // One frame of `dt` seconds with the track at `trackSpeed` units per second (0: stopped
    // or unknown).
    void Flow(float dt, float trackSpeed = 0.0f);
    // A short vertical shake of the parent, from its rest position; stepped by Flow.
    void ShakeScene();
    bool IsShaking() const { return shakeLeft_ > 0.0f; }

    platform::Component* CloneFor(platform::Node& target) const override;

  private:
    void StepShake(float dt);

    bool started_ = false;
    float shakeLeft_ = 0.0f;  // seconds
    float shakeSign_ = 1.0f;
};

// Registers the template component kind "sceneMove": `rate`, `tileLength`, `speed`, and the
// slash paths below the node's parent `material` (the node whose renderer's material
// scrolls), `starParent` and `moveTrans`.
void RegisterSceneMoveLoader();
