/*
 * Tests how ParticleSystem emits, ages, moves and seeds its particles, and how its play state
 * spreads over an effect. Most tests build a system with Quiet, set a few fields, call Play and
 * then step it by hand through Simulate, so that the timing is exact. Emit adds particles
 * directly, without waiting for a rate or a burst. The tests near the end go through fx::Update
 * instead, which covers automatic starting, node activation and registration. Particles are read
 * back through Particles, SizeOf and ColorOf.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

namespace {

using namespace platform;
using namespace platform::fx;

// Gives each test an empty scene with one root node. The scene owns the nodes and their
// components, so the raw pointers in the tests last until TearDown.
class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneGraph::Instance().Clear();
        root = SceneGraph::Instance().CreateRoot("Effects");
    }
    void TearDown() override { SceneGraph::Instance().Clear(); }

    // A system that emits only what a test asks for, with particles that outlive the test.
    ParticleSystem* Quiet(Node* node) {
        // The lifetime of 100 s keeps deaths out of the counts, and zero speed keeps particles
        // where they were born. Tests then override just the fields they are about.
        auto* ps = node->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 100.0f;
        ps->startSpeed = 0.0f;
        ps->duration = 10.0f;
        return ps;
    }
    // Steps this one system directly, bypassing fx::Update and its handling of playOnAwake.
    static void Run(ParticleSystem* ps, float dt, int frames) {
        for (int i = 0; i < frames; ++i) ps->Simulate(dt);
    }
    Node* root = nullptr;
};

TEST_F(Particles, RateEmitsWholeCountsOverKnownFrameTimes) {
    struct Case {
        float rate, dt;
        int frames;
        bool looping;
        float duration;
        int expected;
    };
    // Expected counts are rate times emitting time: 150 frames at 60 fps are 2.5 s, so 10 a second
    // gives 25 across the wraps. The one-shot runs for 3 s but emits for just 2, so 7 * 2 = 14.
    // Steps such as 1/60 are not exact in floating point, so a carried fraction must not lose the
    // last particle.
    const Case cases[] = {
        {10, 1.0f / 60, 60, true, 5, 10},   // one second at 60 fps
        {10, 1.0f / 60, 150, true, 1, 25},  // across two wraps of a 1 s loop
        {30, 1.0f / 30, 45, true, 5, 45},   // 1.5 s at 30 fps
        {7, 0.1f, 30, false, 2, 14},        // a 2 s one-shot stops emitting at its end
        {100, 0.25f, 1, true, 5, 25},       // a long frame emits all it owes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " dt " << c.dt << " frames " << c.frames);
        // A new node for each case keeps the counts apart.
        auto* ps = Quiet(root->AddChild("ps"));
        ps->rateOverTime = c.rate;
        ps->looping = c.looping;
        ps->duration = c.duration;
        ps->Play();
        Run(ps, c.dt, c.frames);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
    }
}

TEST_F(Particles, BurstsFireAtTheirTimesForTheirCyclesAndAgainEachLoop) {
    auto* ps = Quiet(root);
    ps->duration = 1.0f;
    ps->looping = true;
    // Fields are time, count, cycles and the interval between cycles. The second burst fires 3
    // particles at 0.5 s and 3 more at 0.6 s, so a full loop adds 5 + 3 + 3 = 11.
    ps->bursts = {{0.0f, 5.0f, 1, 0.0f}, {0.5f, 3.0f, 2, 0.1f}};
    ps->Play();
    ps->Simulate(0.1f);  // the burst at 0
    EXPECT_EQ(ps->ParticleCount(), 5);
    Run(ps, 0.1f, 4);  // t = 0.5: the first of the two
    EXPECT_EQ(ps->ParticleCount(), 8);
    ps->Simulate(0.1f);  // t = 0.6: the second
    EXPECT_EQ(ps->ParticleCount(), 11);
    Run(ps, 0.1f, 3);  // t = 0.9: nothing more this cycle
    EXPECT_EQ(ps->ParticleCount(), 11);
    ps->Simulate(0.1f);  // wraps to t = 0: the next cycle's burst at 0
    EXPECT_EQ(ps->ParticleCount(), 16);
    // Six more steps reach 0.6 s of the second loop, which adds the 3 + 3 of the later burst and
    // makes twice 11.
    Run(ps, 0.1f, 6);
    EXPECT_EQ(ps->ParticleCount(), 22);
}

TEST_F(Particles, ParticlesExpireAtTheirLifetimeAndAOneShotThenEnds) {
    auto* ps = Quiet(root);
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0.0f, 10.0f, 1, 0.0f}};
    ps->Play();
    // This step fires the burst, and the new particles are not aged by the step that bears them,
    // so their age lags the system's clock by 0.1 s.
    ps->Simulate(0.1f);
    Run(ps, 0.1f, 4);  // age 0.4
    EXPECT_EQ(ps->ParticleCount(), 10);
    // The clock is past the 0.2 s duration, so emission has ended, but living particles keep the
    // system playing until the last one dies.
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    ps->Simulate(0.1f);  // age 0.5
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, SizeAndColourFollowTheLifeCurvesAtSamplePoints) {
    auto* ps = Quiet(root);
    ps->startLifetime = 2.0f;
    ps->startSize = 4.0f;
    ps->startColor = ColorRange({1.0f, 1.0f, 1.0f, 0.5f});
    // The curves multiply the start values over age divided by lifetime. At 0.5 s of 2 s the share
    // is 0.25, so the size is 4 * 0.75 = 3 and the alpha 0.5 * 0.75 = 0.375.
    ps->sizeOverLifetime = Curve({{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
    ps->colorOverLifetime = Gradient::Linear({1, 1, 1, 1}, {1, 0, 0, 0});
    ps->Play();
    ps->Emit(1);
    struct Sample {
        float seconds;  // total age
        float size;
        glm::vec4 color;
    };
    const Sample samples[] = {{0.0f, 4.0f, {1, 1, 1, 0.5f}},
                              {0.5f, 3.0f, {1, 0.75f, 0.75f, 0.375f}},
                              {1.0f, 2.0f, {1, 0.5f, 0.5f, 0.25f}},
                              {1.5f, 1.0f, {1, 0.25f, 0.25f, 0.125f}}};
    float age = 0.0f;
    for (const auto& s : samples) {
        // Steps on from the previous sample's age; the first sample takes no steps and reads the
        // particle as born. Rounding matters because the quotient may land just under a whole
        // number, and a plain cast would then drop a step.
        Run(ps, 0.05f, static_cast<int>(std::lround((s.seconds - age) / 0.05f)));
        age = s.seconds;
        ASSERT_EQ(ps->ParticleCount(), 1);
        const Particle& p = ps->Particles()[0];
        EXPECT_NEAR(ps->SizeOf(p), s.size, 1e-3f) << s.seconds;
        glm::vec4 c = ps->ColorOf(p);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[k], s.color[k], 1e-3f) << s.seconds << " channel " << k;
    }
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollowIt) {
    for (auto space : {SimulationSpace::World, SimulationSpace::Local}) {
        Node* n = root->AddChild("emitter");
        // A scale of 2 makes the two spaces differ in speed and size, not just in position.
        n->SetPosition({1, 2, 3});
        n->SetLocalScale(2.0f);
        auto* ps = Quiet(n);
        ps->simulationSpace = space;
        ps->shape.kind = EmitShape::Kind::Point;
        ps->startSpeed = 1.0f;  // along +z
        ps->startSize = 0.5f;
        ps->Play();
        ps->Emit(1);
        ps->Simulate(1.0f);
        n->SetPosition({11, 2, 3});
        // A zero-length step lets the system see the emitter's new place without moving or ageing
        // the particle.
        ps->Simulate(0.0f);
        const Particle& p = ps->Particles().at(0);
        // Particle positions are stored in the simulation space, so local ones must pass through
        // the node to be compared in world units.
        glm::vec3 world = space == SimulationSpace::World ? p.position : n->TransformPoint(p.position);
        if (space == SimulationSpace::World) {
            // Born at the old place, moving 2 world units a second (the emitter's scale).
            EXPECT_NEAR(glm::distance(world, glm::vec3(1, 2, 5)), 0.0f, 1e-4f);
            // In world space the emitter's scale goes into the particle at birth: 0.5 * 2 = 1.
            EXPECT_NEAR(ps->SizeOf(p), 1.0f, 1e-5f);
        } else {
            // The stored local offset is one unit along z. The node's scale doubles it, giving z =
            // 3 + 2 = 5 at the new x of 11.
            EXPECT_NEAR(glm::distance(world, glm::vec3(11, 2, 5)), 0.0f, 1e-4f);
            EXPECT_NEAR(ps->SizeOf(p), 0.5f, 1e-5f);  // scaled when drawn
        }
    }
}

TEST_F(Particles, GravityPullsTowardsWorldDownEvenWhenTheEmitterIsTurned) {
    // Turned 90 degrees about z, the emitter's own down points along world x. Gravity applied in
    // local axes would thus show up as a drift of almost 5 units in x.
    root->SetLocalEulerAngles({0, 0, 90});
    auto* ps = Quiet(root);
    ps->gravityModifier = 1.0f;
    ps->shape.kind = EmitShape::Kind::Point;
    ps->Play();
    ps->Emit(1);
    // Small steps keep the integration error low: in one second it is about half a step's worth of
    // speed, 9.81 * 0.001 / 2 = 0.005, within the tolerance of 0.02.
    Run(ps, 0.001f, 1000);
    glm::vec3 world = root->TransformPoint(ps->Particles()[0].position);
    EXPECT_NEAR(world.y, -0.5f * 9.81f, 0.02f);
    EXPECT_NEAR(world.x, 0.0f, 1e-3f);
}

TEST_F(Particles, StopLetsParticlesLiveOnAndClearRemovesThem) {
    auto* ps = Quiet(root);
    ps->rateOverTime = 10.0f;
    ps->startLifetime = 1.0f;
    ps->Play();
    Run(ps, 0.1f, 5);
    EXPECT_EQ(ps->ParticleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // One particle was born in each of the first five steps. Six steps later the first has reached
    // its lifetime of 1 s and the second is at 0.9 s, so four are left.
    Run(ps, 0.1f, 6);
    EXPECT_EQ(ps->ParticleCount(), 4);  // the oldest dies on time, none are born
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    // With emission already stopped, removing the last particles ends playback too.
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    Run(ps, 0.1f, 2);
    EXPECT_EQ(ps->ParticleCount(), 2);
    // The first argument extends the call to the systems on child nodes, and the second removes
    // living particles at once instead of letting them run out.
    ps->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(Particles, PlayStopAndClearReachEverySystemOfAnEffect) {
    auto* top = Quiet(root);
    auto* spark = Quiet(root->AddChild("Sparks"));
    // Smoke sits two levels below the top, so reaching it needs the whole subtree, not just direct
    // children.
    auto* smoke = Quiet(root->Find("Sparks")->AddChild("Smoke"));
    for (auto* p : {top, spark, smoke}) p->bursts = {{0.0f, 4.0f, 1, 0.0f}};
    top->Play();
    for (auto* p : {top, spark, smoke}) EXPECT_TRUE(p->IsPlaying());
    for (auto* p : {top, spark, smoke}) p->Simulate(0.1f);
    EXPECT_EQ(smoke->ParticleCount(), 4);
    top->Stop();
    EXPECT_FALSE(smoke->IsEmitting());
    EXPECT_TRUE(top->IsAlive());
    top->Clear();
    EXPECT_FALSE(top->IsAlive());
    // Passing false limits the call to this system, so its child Smoke stays stopped.
    spark->Play(false);
    EXPECT_TRUE(spark->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());
}

TEST_F(Particles, MaxParticlesCapsEmission) {
    auto* ps = Quiet(root);
    ps->maxParticles = 50;
    ps->bursts = {{0.0f, 80.0f, 1, 0.0f}};
    ps->Play();
    ps->Simulate(0.1f);
    // The 30 particles above the cap are dropped.
    EXPECT_EQ(ps->ParticleCount(), 50);
}

TEST_F(Particles, ShapesPlaceAndAimParticlesWithinTheirBounds) {
    using Kind = EmitShape::Kind;
    struct Case {
        Kind kind;
        bool shell;
    };
    const Case cases[] = {{Kind::Point, false},      {Kind::Sphere, false}, {Kind::Sphere, true},
                          {Kind::Hemisphere, false}, {Kind::Cone, false},   {Kind::Box, false},
                          {Kind::Circle, false},     {Kind::Circle, true}};
    for (const auto& c : cases) {
        // The trace number is the kind times ten plus the shell flag, so a final digit of 1 marks
        // a shell case.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.shell);
        auto* ps = Quiet(root->AddChild("shape"));
        ps->shape.kind = c.kind;
        ps->shape.fromShell = c.shell;
        ps->shape.radius = 2.0f;
        ps->shape.angle = 30.0f;
        ps->shape.boxSize = {1, 2, 4};
        ps->startSpeed = 1.0f;
        ps->Play();
        // No step follows, so positions and velocities are read exactly as the shape produced
        // them. At a speed of 1, the velocity is also the unit direction.
        ps->Emit(300);
        glm::vec3 mean(0.0f);
        for (const Particle& p : ps->Particles()) {
            glm::vec3 x = p.position, d = p.velocity;
            ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f);
            mean += x;
            switch (c.kind) {
                case Kind::Point:
                    EXPECT_EQ(x, glm::vec3(0.0f));
                    EXPECT_NEAR(d.z, 1.0f, 1e-6f);
                    break;
                case Kind::Sphere:
                case Kind::Hemisphere:
                    EXPECT_LE(glm::length(x), 2.0f + 1e-4f);
                    if (c.shell) {
                        EXPECT_NEAR(glm::length(x), 2.0f, 1e-4f);
                    }
                    if (c.kind == Kind::Hemisphere) {
                        EXPECT_GE(x.z, 0.0f);
                    }
                    break;
                case Kind::Cone:
                    EXPECT_NEAR(x.z, 0.0f, 1e-6f);
                    EXPECT_LE(glm::length(x), 2.0f + 1e-4f);
                    // Directions may lean at most 30 degrees from +z, so their z part is at least
                    // cos 30, about 0.866.
                    EXPECT_GE(d.z, std::cos(glm::radians(30.0f)) - 1e-4f);
                    break;
                case Kind::Box:
                    // The box is centred on the emitter, so each limit is half of the size 1, 2,
                    // 4.
                    EXPECT_LE(std::abs(x.x), 0.5f);
                    EXPECT_LE(std::abs(x.y), 1.0f);
                    EXPECT_LE(std::abs(x.z), 2.0f);
                    break;
                case Kind::Circle:
                    EXPECT_NEAR(x.z, 0.0f, 1e-6f);
                    // The disc lies in the xy plane, and particles leave within that plane.
                    EXPECT_NEAR(d.z, 0.0f, 1e-6f);
                    if (c.shell) {
                        EXPECT_NEAR(glm::length(x), 2.0f, 1e-4f);
                    }
                    break;
            }
        }
        mean /= 300.0f;
        if (c.kind != Kind::Hemisphere) {
            // The z part is left out of the mean. On a ring of radius 2, one coordinate of the
            // mean of 300 points strays by about 1.41 / 17.3 = 0.08, so 0.35 leaves over four
            // times that for chance.
            EXPECT_LT(glm::length(glm::vec2(mean)), 0.35f);
        }  // spread evenly
    }
}

TEST_F(Particles, AFixedSeedReplaysTheSameEffectAndSeededRunsRepeat) {
    auto positions = [](ParticleSystem* ps) {
        std::vector<glm::vec3> out;
        for (const auto& p : ps->Particles()) out.push_back(p.position);
        return out;
    };
    auto* ps = Quiet(root);
    ps->shape.kind = EmitShape::Kind::Sphere;
    ps->startSpeed = Range(1.0f, 3.0f);
    ps->autoRandomSeed = false;
    ps->randomSeed = 42;
    // Both the burst count and the speeds are random, so comparing position lists checks the
    // number of particles and their order as well as the values.
    ps->bursts = {{0.0f, Range(5.0f, 20.0f), 1, 0.0f}};
    ps->Play();
    Run(ps, 0.1f, 3);
    auto first = positions(ps);
    // Clearing first means the replay starts from an empty system, with nothing left over from the
    // first run in its list.
    ps->Stop(true, StopBehavior::StopEmittingAndClear);
    ps->Play();
    Run(ps, 0.1f, 3);
    EXPECT_EQ(positions(ps), first);
    // Automatic seeds come from the platform generator.
    ps->autoRandomSeed = true;
    std::vector<glm::vec3> runs[2];
    for (auto& run : runs) {
        // Reseeding before each start makes the automatically drawn seed the same in both runs.
        SeedRandom(7);
        ps->Stop(true, StopBehavior::StopEmittingAndClear);
        ps->Play();
        Run(ps, 0.1f, 3);
        run = positions(ps);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], first);
}

TEST_F(Particles, TheFrameStepStartsPlayOnAwakeAndReactivationRestarts) {
    Node* effect = root->AddChild("Effect");
    auto* ps = effect->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10.0f;
    ps->startLifetime = 100.0f;
    auto prototype = Node::Create("Prototype");  // not in the scene: never stepped
    auto* idle = prototype->AddComponent<ParticleSystem>();
    // Ten steps of 0.1 s at 10 a second give 10 particles, although Play was never called.
    for (int i = 0; i < 10; ++i) fx::Update(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_FALSE(idle->IsPlaying());
    effect->SetActive(false);
    fx::Update(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 10);  // inactive: frozen
    effect->SetActive(true);
    // The inactive step above let the system notice the change. The restart drops the old ten and
    // emits one particle within the same step.
    fx::Update(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 1);  // started over
    // Off and on within one frame is replayed explicitly.
    fx::Update(0.1f);
    effect->SetActive(false);
    effect->SetActive(true);
    // No step saw the node inactive, so the update alone could not tell that anything had changed.
    // Replay clears the particles right away, before the next step emits.
    fx::Replay(*effect);
    EXPECT_EQ(ps->ParticleCount(), 0);
    fx::Update(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 1);
    // A copy starts on its own once it is in the scene.
    Node* copy = root->Adopt(effect->Clone());
    auto* copied = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(copied->ParticleCount(), 0);
    fx::Update(0.2f);
    EXPECT_EQ(copied->ParticleCount(), 2);
}

TEST_F(Particles, DestroyingAnEffectDuringTheFrameStepIsSafe) {
    // The count is global, so it is compared with a starting value. Components register when added
    // and drop out as soon as their node is destroyed, so the next step does not visit the dead
    // system.
    size_t before = fx::RegisteredCount();
    Node* a = root->AddChild("a");
    a->AddComponent<ParticleSystem>();
    Node* b = root->AddChild("b");
    b->AddComponent<ParticleSystem>();
    EXPECT_EQ(fx::RegisteredCount(), before + 2);
    fx::Update(0.1f);
    a->Destroy();
    EXPECT_EQ(fx::RegisteredCount(), before + 1);
    fx::Update(0.1f);
    // The default settings must start on their own and emit for this to hold.
    EXPECT_GT(b->GetComponent<ParticleSystem>()->ParticleCount(), 0);
}

}  // namespace
