#pragma once
// The instances of one effect kind: every instance ever made, in creation order, and those
// started and not yet seen stopped by a tick.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "player/EffectType.h"
#include "player/Particle.h"

class Effects {
  public:
    explicit Effects(EffectType _type);

    inline static const std::string path_3D = "Prefabs/Effects/3DEffect/";
    inline static const std::string path_2D = "Prefabs/Effects/2DEffect/";

    EffectType effectType;
    std::vector<std::unique_ptr<Particle>> Parteicles;  // only grows
    std::vector<Particle*> ActivateParteicles;          // each listed at most once

    // Starts one instance at world `Pos`, Euler `Rot` (degrees), for `seconds`. `useOld`
    // restarts the first instance; `loadFirst` only makes (or stops) it, parked; `_canMove`
    // lets it drift with the track; `effectActive` restarts everything the template animates.
    // Does nothing, logged once, when the kind's template cannot be loaded.
    void PlayEffect(EffectDimensionality is2Dor3D, const glm::vec3& Pos, const glm::vec3& Rot, float seconds,
                    bool useOld, bool loadFirst, bool _canMove, bool effectActive);
    // A new parked instance; null when the template is missing or has no particle system.
    Particle* AddEffect(EffectDimensionality is2Dor3D);
    // Stops the first playing instance.
    void HideEffect();
    // One tick: `_times` seconds elapsed, the track moving at `_speed` units per second.
    void _UpdateEffect(float _times, float _speed);

  private:
    bool loadFailed_ = false;
};
