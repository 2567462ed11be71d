#pragma once
// A particle emitter on a node: emits billboarded particles by rate and bursts from a shape,
// ages them, moves them under gravity and drag, and shades them by size and colour over
// their life. Play, Stop and Clear act on every system in the subtree by default, so an
// effect template made of several systems plays as one.
//
// Units are the node's own: speeds, sizes, shape and gravity are authored in the emitter's
// local units and carried into the world through its transform (scale included) when the
// system simulates in world space. Under a canvas that makes them canvas units.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fx/Curve.h"
#include "platform/fx/FxRandom.h"
#include "platform/fx/FxRuntime.h"
#include "platform/render/Material.h"

namespace platform::fx {

enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

// Where particles are born and which way they leave (in the emitter's local frame; cone,
// box and point emit along +z, the circle lies in the xy plane).
struct EmitShape {
    enum class Kind { Point, Sphere, Hemisphere, Cone, Box, Circle };
    Kind kind = Kind::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle at the rim, degrees
    glm::vec3 boxSize{1.0f};
    bool fromShell = false;        // sphere, hemisphere, circle: on the surface or edge only
    bool randomDirection = false;  // any shape: leave in a uniformly random direction
};

struct Burst {
    float time = 0.0f;  // seconds into each cycle of the system
    Range count{30.0f};
    int cycles = 1;  // 0: every interval for the rest of the cycle
    float interval = 0.01f;
};

struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees about the view axis
    float angularVelocity = 0.0f;
    glm::vec4 startColor{1.0f};

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public FxComponent {
  public:
    ParticleSystem() : FxComponent(Phase::Simulate) {}

    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    Range startLifetime{5.0f};
    Range startSpeed{5.0f};
    Range startSize{1.0f};
    Range startRotation{0.0f};  // degrees
    ColorRange startColor;
    float gravityModifier = 0.0f;  // × 9.81 local units per second², always towards world down
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    EmitShape shape;
    // Over the particle's life (0 at birth, 1 at death); empty: no change.
    Curve sizeOverLifetime;
    Gradient colorOverLifetime;
    Range angularVelocity{0.0f};  // degrees per second
    float drag = 0.0f;            // fraction of the speed lost per second
    // Random draws: a fixed seed replays the same effect on every play; otherwise each play
    // takes a seed from the platform generator.
    bool autoRandomSeed = true;
    uint32_t randomSeed = 0;
    // Drawing: a shared material (its colour, texture and blend); none draws a soft white dot
    // blended as transparency.
    std::shared_ptr<Material> material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Makes room for a whole play now, so that playing later allocates nothing.
    void ReserveForPlay(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);
    // Advances this system alone (the frame step calls it for every system).
    void Simulate(float dt);

    // Started and not yet finished (a finished one-shot stays playing until its last
    // particle dies).
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Emitting or with live particles (in the subtree by default).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Seconds into the current cycle (negative during the start delay).
    float Time() const { return static_cast<float>(time_); }

    // A particle's current size and colour (life curves applied), in the simulation space.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColorOf(const Particle& p) const;
    // Bounds of the live particles in the simulation space, as of the last step.
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }

    void Step(float dt) override { Simulate(dt); }
    void OnBecameActive(bool first) override;
    Component* CloneFor(Node&) const override;

  private:
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void ClearSelf();
    void Restart();
    void EmitSome(int count);
    void EmitCycle(double from, double to);
    void UpdateBounds();
    // The most particles one play can have alive at once (capped at maxParticles).
    size_t PeakParticles() const;
    std::vector<ParticleSystem*>& Subtree();

    std::vector<Particle> particles_;
    FxRandom random_;
    double time_ = 0.0;
    int rateEmitted_ = 0;  // by rate in the current cycle
    struct BurstState {
        double next = 0.0;
        int left = 0;
    };
    std::vector<BurstState> burstStates_;
    bool playing_ = false;
    bool emitting_ = false;
    bool silent_ = false;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace platform::fx
