/*
 * Runs one reusable effect: Play restarts its systems and the timer, _Update counts the time and
 * moves the effect, and Reset parks it at the end. The node is reached through a handle, and the
 * cached system pointers are used only after that handle has proved to be alive.
 */
#include "player/Particle.h"

#include "platform/fx/ParticleSystem.h"

Particle::Particle(platform::fx::ParticleSystem* _particle) : particle(_particle) {
    if (!particle || !particle->GetNode()) return;
    node_ = particle->GetNode()->Handle();
    particle->GetNode()->GetComponentsInChildren(systems_, true);
}

void Particle::Reset() {
    isPlaying = false;
    platform::Node* node = Obj();
    if (!node) return;
    for (auto* system : systems_) system->Stop(false, platform::fx::StopBehavior::StopEmitting);
    node->Park();
}

void Particle::SetParticleState(bool state) {
    if (platform::Node* node = Obj()) node->SetActive(state);
}

void Particle::SetPos(const glm::vec3& _pos) {
    if (platform::Node* node = Obj()) node->SetPosition(_pos);
}

void Particle::MovePos(float distance) {
    platform::Node* node = Obj();
    if (!node) return;
    glm::vec3 p = node->Position();
    p.z -= distance;
    node->SetPosition(p);
}

void Particle::SetRot(const glm::vec3& _rot) {
    if (platform::Node* node = Obj()) node->SetEulerAngles(_rot);
}

void Particle::Play(float seconds) {
    isPlaying = true;
    timer = 0.0f;
    if (Obj()) {
        for (auto* system : systems_) {
            system->Stop(false, platform::fx::StopBehavior::StopEmittingAndClear);
            system->Play(false);
        }
    }
    lifeTime = seconds;
}

void Particle::_Update(float _times, float _speed) {
    if (!isPlaying) return;
    timer += _times;
    // With a lifeTime of 0.5 and ticks of 0.2 seconds, the third tick reaches 0.6 and ends the
    // play; that tick no longer moves the effect.
    if (timer >= lifeTime) {
        timer = 0.0f;
        Reset();
        isPlaying = false;
        return;
    }
    if (CanMove) MovePos(_times * _speed);
}
