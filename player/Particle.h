#pragma once
// One effect instance: a particle system made from an effect template, played for a number
// of seconds and parked when its time is up. Instances are reused, never destroyed.

#include <glm/glm.hpp>

#include <vector>

#include "platform/scene/Node.h"

namespace platform::fx {
class ParticleSystem;
}

class Particle {
  public:
    // Wraps the particle system on an instance's root node; not playing, lifeTime 1.
    explicit Particle(platform::fx::ParticleSystem* _particle);

    bool isPlaying = false;
    platform::fx::ParticleSystem* particle = nullptr;
    bool CanMove = false;   // drifts with the track while it plays
    float lifeTime = 1.0f;  // seconds the current play lasts
    float timer = 0.0f;     // seconds played so far

    // Stops emitting and parks the instance at (−5000, −5000, 0).
    void Reset();
    void SetParticleState(bool state);
    void SetPos(const glm::vec3& _pos);
    // Moves the instance by −distance along z.
    void MovePos(float distance);
    void SetRot(const glm::vec3& _rot);
    // Clears the live particles and plays again for `seconds`.
    void Play(float seconds);
    // One tick of `_times` seconds with the track moving at `_speed` units per second.
    void _Update(float _times, float _speed);

    // The instance's root node; null once it has been destroyed with its scene.
    platform::Node* Obj() const { return node_.Get(); }

  private:
    platform::NodeHandle node_;
    // Every system of the instance, gathered once: the subtree calls would gather them on
    // every play.
    std::vector<platform::fx::ParticleSystem*> systems_;
};
