#pragma once
// The single entry point for playing and hiding visual effects. One group of instances per
// kind, made on the kind's first request and kept for the process; every group is ticked
// once per tick of the shared chain and drifts with the track.

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

#include "frame/Singleton.h"
#include "player/EffectType.h"
#include "player/Effects.h"

class EffectMgr : public Utils::Singleton<EffectMgr> {
  public:
    EffectMgr();

    std::map<EffectType, std::unique_ptr<Effects>> allEffects;
    std::vector<Effects*> effectList;  // rebuilt every tick

    void PlayEffect(EffectType _type, EffectDimensionality is2Dor3D, const glm::vec3& Pos,
                    const glm::vec3& Rot, float seconds, bool useOld, bool loadFirst, bool canMove);
    // Makes the group of a kind hold at least `count` parked instances, so that plays up to
    // that many at once make nothing new.
    void Warm(EffectType _type, EffectDimensionality is2Dor3D, size_t count);
    // Hides the group of that kind if it exists.
    void HideEffect(EffectType _type);
    // The group of a kind, null before its first request.
    Effects* GetEffects(EffectType _type) const;

    // One tick of `milliseconds`, with the track at `speed` units per second. The scheduler
    // calls it with the block stream's start speed; tests call it directly.
    void _UpdateEffect(float milliseconds, float speed);

  private:
    void Tick(float milliseconds);
};
