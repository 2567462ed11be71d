#pragma once
// Keeps a line renderer on the same node swaying and jittering like a loose ribbon: point 0
// sits on the node, each further point chases the one before it plus a fixed step.

#include <glm/glm.hpp>

#include <vector>

#include "platform/fx/FxRuntime.h"

namespace platform::fx {
class LineRenderer;
}

class LineRebdererAni : public platform::fx::FxComponent {
  public:
    LineRebdererAni() : FxComponent(Phase::Follow) {}

    int lengthOfLineRenderer = 20;
    glm::vec3 DingDian{0.0f};  // first point to far end
    glm::vec3 SuiJi{0.0f};     // jitter amplitude per axis
    glm::vec3 PingPong{0.0f};  // sway amplitude per axis
    float GenSuiSpeed = 3.0f;  // follow rate, per second
    float RaoDongSpeed = 0.1f;
    bool Follow = false;  // far end from the node's facing every frame
    float DingDianJuli = 1.0f;

    platform::fx::LineRenderer* lineR = nullptr;
    std::vector<glm::vec3> posDian;

    // Finds the line renderer and lays the straight line; the first step does it if needed.
    void Start();
    // One frame of `dt` seconds at `appTime` seconds since start.
    void Tick(float dt, float appTime);

    void Step(float dt) override;
    platform::Component* CloneFor(platform::Node& target) const override;

  private:
    glm::vec3 Sway(int i, float appTime, const glm::quat& r);
    glm::vec3 Jitter(const glm::quat& r) const;
    bool started_ = false;
};

// Registers the template component kind "lineRebdererAni" (its keys are the field names).
void RegisterLineRebdererAniLoader();
