/*
 * Emits particles from a shape, by rate and by bursts, and moves them until they die. Play resets
 * the clock, counters and random seed; Simulate then ages and moves the live particles, advances
 * the clock, emits what has come due through EmitCycle and EmitSome, and refreshes the bounds. Two
 * flags carry the state: emitting_ says new particles are still due, while playing_ lasts until
 * the remaining ones are gone. A change to either flag or to the cycle counters has to keep
 * PlaySelf, StopSelf and Simulate in agreement.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/scene/Node.h"

namespace platform::fx {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;
// Frame times summed in floating point land a hair short of whole counts.
constexpr double kCountSlack = 1e-4;
constexpr float kLifeSlack = 1e-5f;

// Height and angle drawn evenly give an even spread over the sphere, without crowding at the
// poles. A z of 0.6 leaves a ring of radius 0.8.
glm::vec3 RandomUnit(FxRandom& r) {
    float z = r.Range(-1.0f, 1.0f);
    float phi = r.Range(0.0f, 2.0f * kPi);
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

void SampleShape(const EmitShape& s, FxRandom& r, glm::vec3& pos, glm::vec3& dir) {
    using Kind = EmitShape::Kind;
    pos = glm::vec3(0.0f);
    dir = {0.0f, 0.0f, 1.0f};
    switch (s.kind) {
        case Kind::Point:
            break;
        case Kind::Sphere:
        case Kind::Hemisphere: {
            glm::vec3 u = RandomUnit(r);
            if (s.kind == Kind::Hemisphere) u.z = std::abs(u.z);
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, since
            // that inner ball holds an eighth of the volume. Discs use the square root for the
            // same reason.
            float d = s.fromShell ? 1.0f : std::cbrt(r.Unit());
            pos = u * (d * s.radius);
            dir = u;
            break;
        }
        case Kind::Cone: {
            // A point of the base disc; the farther out, the more the direction leans out,
            // reaching the cone's angle at the rim.
            float d = std::sqrt(r.Unit());
            float phi = r.Range(0.0f, 2.0f * kPi);
            // With an angle of 25 degrees, a particle born halfway out leans 12.5 degrees.
            float tilt = glm::radians(s.angle) * d;
            pos = {d * s.radius * std::cos(phi), d * s.radius * std::sin(phi), 0.0f};
            dir = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
            break;
        }
        case Kind::Box:
            pos = {r.Range(-0.5f, 0.5f) * s.boxSize.x, r.Range(-0.5f, 0.5f) * s.boxSize.y,
                   r.Range(-0.5f, 0.5f) * s.boxSize.z};
            break;
        case Kind::Circle: {
            float d = s.fromShell ? 1.0f : std::sqrt(r.Unit());
            float phi = r.Range(0.0f, 2.0f * kPi);
            glm::vec3 u{std::cos(phi), std::sin(phi), 0.0f};
            pos = u * (d * s.radius);
            dir = u;
            break;
        }
    }
    // Replaces the direction only; the position still comes from the shape.
    if (s.randomDirection) dir = RandomUnit(r);
}

// Averages the lengths of the three axis columns, so a node scaled 1, 2 and 3 counts as 2. Sizes
// and gravity need a single factor even when the scale is uneven.
float MeanScale(const glm::mat4& m) {
    return (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) + glm::length(glm::vec3(m[2]))) /
           3.0f;
}

}  // namespace

// The systems of a subtree, gathered into one list kept between calls: a hit's burst is
// played and stopped many times a second and must not allocate. Nothing it calls gathers again.
std::vector<ParticleSystem*>& ParticleSystem::Subtree() {
    static std::vector<ParticleSystem*> all;
    all.clear();
    GetNode()->GetComponentsInChildren(all, true);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren || !GetNode()) return PlaySelf();
    for (ParticleSystem* p : Subtree()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    if (!withChildren || !GetNode()) return StopSelf(behavior);
    for (ParticleSystem* p : Subtree()) p->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren || !GetNode()) return ClearSelf();
    for (ParticleSystem* p : Subtree()) p->ClearSelf();
}

void ParticleSystem::ReserveForPlay(bool withChildren) {
    auto reserve = [](ParticleSystem* p) {
        p->burstStates_.reserve(p->bursts.size());
        p->particles_.reserve(p->PeakParticles());
    };
    if (!withChildren || !GetNode()) return reserve(this);
    for (ParticleSystem* p : Subtree()) reserve(p);
}

void ParticleSystem::ClearSelf() {
    particles_.clear();
    // While emission is on, the system keeps playing and fills up again; once it has ended,
    // nothing is left to wait for.
    if (!emitting_) playing_ = false;
    UpdateBounds();
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem* p) { return p->IsEmitting() || !p->particles_.empty(); };
    if (!withChildren || !GetNode()) return alive(this);
    // A list of its own, because this method is const and Subtree() is not.
    std::vector<ParticleSystem*> all;
    GetNode()->GetComponentsInChildren(all, true);
    return std::any_of(all.begin(), all.end(), alive);
}

// With the defaults and no bursts this is 10 * (5 + 5) + 1 = 101, below the cap of 1000.
size_t ParticleSystem::PeakParticles() const {
    // Everything one cycle can emit, every particle outliving it: an upper bound.
    double peak = static_cast<double>(std::max(0.0f, rateOverTime)) *
                  (static_cast<double>(std::max(0.0f, duration)) + std::max(0.0f, startLifetime.max));
    for (const Burst& b : bursts) {
        const double each = std::max({0.0f, b.count.min, b.count.max});
        // Counts the open-ended repeats that fit in a cycle: from 1 s to 5 s at every 0.5 s makes
        // 8 + 1 = 9. The floor on the interval avoids dividing by zero.
        const int times =
            b.cycles > 0
                ? b.cycles
                : static_cast<int>(std::max(0.0f, duration - b.time) / std::max(b.interval, 0.01f)) + 1;
        peak += each * times;
    }
    return static_cast<size_t>(std::min<double>(peak + 1.0, std::max(0, maxParticles)));
}

void ParticleSystem::PlaySelf() {
    // Playing again during emission changes nothing. After a plain stop it starts a new cycle and
    // keeps the particles still alive.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    // A delay is negative time: Simulate emits nothing until the clock rises above zero.
    time_ = -static_cast<double>(std::max(0.0f, startDelay));
    rateEmitted_ = 0;
    burstStates_.assign(bursts.size(), {});
    for (size_t i = 0; i < bursts.size(); ++i) {
        // A count of -1 never runs down, whereas 0 means the burst is spent for this cycle.
        burstStates_[i] = {bursts[i].time, bursts[i].cycles <= 0 ? -1 : bursts[i].cycles};
    }
    // Room for a whole play up front: replays of a pooled effect never grow the list.
    if (const size_t peak = PeakParticles(); particles_.capacity() < peak) particles_.reserve(peak);
    random_.Seed(autoRandomSeed ? static_cast<uint32_t>(RandomRange(0, INT_MAX)) : randomSeed);
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // Otherwise playing_ stays set, and Simulate clears it when the last particle dies.
    if (particles_.empty()) playing_ = false;
}

// Both flags must be down first, or PlaySelf would return early and leave the old cycle running.
void ParticleSystem::Restart() {
    particles_.clear();
    playing_ = false;
    emitting_ = false;
    PlaySelf();
}

void ParticleSystem::OnBecameActive(bool first) {
    if (!first) {
        // Coming back: what was on screen when it went away is gone.
        particles_.clear();
        playing_ = emitting_ = false;
    }
    if (playOnAwake) Restart();
}

// The copy keeps the settings but starts stopped and without particles. Its copied random state is
// replaced when PlaySelf seeds it.
Component* ParticleSystem::CloneFor(Node&) const {
    auto* copy = new ParticleSystem(*this);
    copy->particles_.clear();
    copy->playing_ = copy->emitting_ = false;
    copy->time_ = 0.0;
    copy->rateEmitted_ = 0;
    copy->burstStates_.clear();
    return copy;
}

void ParticleSystem::Emit(int count) { EmitSome(count); }

void ParticleSystem::EmitSome(int count) {
    if (silent_) return;
    // The room left can be negative if maxParticles was lowered during play; the next check covers
    // that too.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    glm::mat4 toWorld = GetNode() ? GetNode()->LocalToWorld() : glm::mat4(1.0f);
    bool world = simulationSpace == SimulationSpace::World;
    // World-space particles no longer follow the node, so its scale is built into their size at
    // birth. Local ones keep the node's units.
    float scale = world ? MeanScale(toWorld) : 1.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 pos, dir;
        SampleShape(shape, random_, pos, dir);
        float speed = startSpeed.Draw(random_);
        if (world) {
            p.position = glm::vec3(toWorld * glm::vec4(pos, 1.0f));
            // The 3x3 part applies rotation and scale but leaves out the node's position, which
            // must not add to a velocity.
            p.velocity = glm::mat3(toWorld) * (dir * speed);
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        // The order of these draws is part of the result: moving one changes what a fixed seed
        // produces.
        p.lifetime = std::max(0.0f, startLifetime.Draw(random_));
        p.startSize = startSize.Draw(random_) * scale;
        p.rotation = startRotation.Draw(random_);
        p.angularVelocity = angularVelocity.Draw(random_);
        p.startColor = startColor.Draw(random_);
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitCycle(double from, double to) {
    if (rateOverTime > 0.0f) {
        // Works from the total due since the cycle began, so fractions are not lost between steps.
        // At 10 per second, 0.25 s makes 2 due; at 0.3 s it is 3, so one more is emitted.
        auto target = static_cast<int>(std::floor(static_cast<double>(rateOverTime) * to + kCountSlack));
        if (target > rateEmitted_) EmitSome(target - rateEmitted_);
        // Advances even if the particle cap held some back, so they are not made up later.
        rateEmitted_ = std::max(rateEmitted_, target);
    }
    for (size_t i = 0; i < burstStates_.size() && i < bursts.size(); ++i) {
        BurstState& b = burstStates_[i];
        const Burst& def = bursts[i];
        while (b.left != 0 && b.next <= to + kCountSlack && b.next <= duration + kCountSlack) {
            // A burst dated before this span is used up without emitting.
            if (b.next + kCountSlack >= from)
                EmitSome(static_cast<int>(std::lround(def.count.Draw(random_))));
            if (b.left > 0) --b.left;
            // Without an interval the time would never move on, and an unlimited burst would loop
            // forever. Such a burst fires once per cycle, whatever its cycles say.
            if (def.interval <= 0.0f) {
                b.left = 0;
                break;
            }
            b.next += def.interval;
        }
    }
}

// Existing particles move before new ones are emitted, so a newborn stays at its birth position
// with age 0 until the next step.
void ParticleSystem::Simulate(float dt) {
    if (!playing_ && particles_.empty()) return;
    const float step = std::max(0.0f, dt) * simulationSpeed;
    glm::mat4 toWorld = GetNode() ? GetNode()->LocalToWorld() : glm::mat4(1.0f);
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier * MeanScale(toWorld), 0.0f};
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f) {
        // Brings world down into the node's frame and takes its scale back out: at a uniform scale
        // of 2, 19.62 in the world becomes 9.81 locally.
        gravity = glm::inverse(glm::mat3(toWorld)) * gravity;
    }
    // A drag of 0.5 over 0.1 s keeps 0.95 of the speed. The clamp makes a very large drag stop a
    // particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * step);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += step;
        if (p.age >= p.lifetime - kLifeSlack) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. The index stays put so that the moved particle gets its own update.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * step;
        p.velocity *= keep;
        p.position += p.velocity * step;
        p.rotation += p.angularVelocity * step;
        ++i;
    }
    if (playing_ && emitting_) {
        // With emission switched off the clock still runs (a one-shot still ends) and the
        // counts still advance, so switching it back on brings no catch-up burst.
        silent_ = !emissionEnabled;
        double prev = time_;
        time_ += step;
        // One step may cross the end of a cycle. With a duration of 5, going from 4.9 to 5.2 emits
        // for 4.9 to 5, then wraps and emits for 0 to 0.2.
        while (time_ > 0.0) {
            double from = std::max(prev, 0.0);
            if (time_ < duration) {
                EmitCycle(from, time_);
                break;
            }
            EmitCycle(from, duration);
            // A zero duration must end here even when looping, since subtracting it would never
            // bring the clock down.
            if (!looping || duration <= 0.0f) {
                emitting_ = false;
                time_ = duration;
                break;
            }
            // Next cycle: rate and bursts start over.
            time_ -= duration;
            prev = 0.0;
            rateEmitted_ = 0;
            for (size_t i = 0; i < bursts.size() && i < burstStates_.size(); ++i) {
                burstStates_[i] = {bursts[i].time, bursts[i].cycles <= 0 ? -1 : bursts[i].cycles};
            }
        }
        // Lowered again so that a direct Emit call works even with emission switched off.
        silent_ = false;
    }
    // Checked after emission, so particles born in the final step keep the system playing.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    UpdateBounds();
}

// In world space startSize already includes the node's scale, so the result must not be scaled
// again.
float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * sizeOverLifetime.Evaluate(p.NormalizedAge());
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.NormalizedAge());
}

void ParticleSystem::UpdateBounds() {
    if (particles_.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 lo(1e30f), hi(-1e30f);
    float size = 0.0f;
    for (const Particle& p : particles_) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        size = std::max(size, p.startSize);
    }
    // Room for the quads themselves (life curves may grow them).
    float grow = 0.0f;
    // Pads by the largest key value, and by no less than the start size: a size of 2 with a top
    // key of 1.5 gives 3.
    for (const auto& k : sizeOverLifetime.keys) grow = std::max(grow, k.value);
    float pad = size * std::max(1.0f, grow);
    boundsMin_ = lo - glm::vec3(pad);
    boundsMax_ = hi + glm::vec3(pad);
}

}  // namespace platform::fx
