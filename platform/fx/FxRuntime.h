#pragma once
// The effects clock. Every animator, clip player, particle system and trail is stepped once a
// frame from the Late frame hook (after the game's tick and the tweens, so emitters start
// from where the frame left them): animators and clip players first, then particle systems,
// then trails. Only components whose node is active in the scene are stepped; template
// prototypes never are.
//
// A node that becomes active again restarts what it animates: particle systems that play on
// awake are cleared and played from the start, animators return to their default state and
// parameter values, clip players that play automatically start over. Deactivating and
// reactivating within one frame is not seen by the frame step; call Replay for that.

#include <cstddef>

#include "platform/scene/Component.h"

namespace platform {
class Node;
}

namespace platform::fx {

// Base of the stepped effect components. Copies register themselves like originals.
class FxComponent : public Component {
  public:
    enum class Phase { Animate = 0, Simulate = 1, Follow = 2 };
    explicit FxComponent(Phase phase);
    FxComponent(const FxComponent& other);
    FxComponent& operator=(const FxComponent&) = delete;
    ~FxComponent() override;

    // One frame of `dt` seconds, while the node is active in the scene and this is enabled.
    virtual void Step(float dt) = 0;
    // The node became active in the scene: for the first time, or again after being inactive.
    virtual void OnBecameActive(bool first) {}

  private:
    friend struct Runtime;
    friend void Update(float dt);
    Phase phase_;
    size_t slot_ = 0;
    bool seenActive_ = false;
    bool wasActive_ = false;
};

// Steps every effect component of the scene by `dt` seconds (the frame hook calls it with
// the frame's delta time; tests call it directly).
void Update(float dt);
// Restarts everything `root`'s subtree animates, as a reactivation does.
void Replay(Node& root);
// The number of registered effect components (tests).
size_t RegisteredCount();

// The switch every trail obeys on top of its own `emitting` flag (the weapon trail is
// switched on for each swing and off when the swing ends).
void SetTrailEmission(bool on);
bool TrailEmission();

// Template kinds "particles", "animator", "animation", "lineRenderer", "trailRenderer".
// Registered when the effects code is linked in; calling again is harmless.
void RegisterFxComponentLoaders();

}  // namespace platform::fx
