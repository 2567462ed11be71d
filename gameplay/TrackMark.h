#pragma once
// The mark a block casts on the track: it keeps its node flat on the track surface, straight
// under its parent block, wherever the block is moved, so a player sees the lane and the
// distance of a block from far away. It only follows; it never moves the block.
//
// Template kind "trackMark": { "height": 0.38 } (the world y it lies at).

#include <glm/vec3.hpp>

#include "platform/fx/FxRuntime.h"

class TrackMark : public platform::fx::FxComponent {
  public:
    TrackMark() : FxComponent(Phase::Follow) {}

    float height = 0.38f;  // world y: just above the track (0.35), below every lane

    // Puts the node under its parent, on the track, facing up. Only when the block has
    // moved since the last time, unless `always`: most pooled blocks stand parked.
    void Place(bool always = false);
    void Step(float) override { Place(); }
    void OnBecameActive(bool) override { Place(true); }
    platform::Component* CloneFor(platform::Node& target) const override;

  private:
    glm::vec3 placedFor_{0.0f};  // the block's local position at the last placing
    bool placed_ = false;
};

// Registers the template kind "trackMark"; safe to call again.
void RegisterTrackMarkLoader();
