// The effects step: 2000 live particles simulated per frame, spread as the game spreads
// them (a dozen hit effects of several systems each, world and local space, with gravity,
// drag and life curves), plus a frame of emitting and expiring.

#include <benchmark/benchmark.h>

#include "platform/fx/FxRuntime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

namespace {

using namespace platform;
using namespace platform::fx;

// Twenty systems of 100 particles each that never expire during the run.
void Build2000(Node* root) {
    for (int i = 0; i < 20; ++i) {
        Node* n = root->AddChild("BT_EF_Target");
        n->SetPosition({static_cast<float>(i % 5), 2.0f, 5.0f + static_cast<float>(i / 5)});
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 1e6f;
        ps->startSpeed = Range(1.0f, 4.0f);
        ps->startSize = Range(0.05f, 0.2f);
        ps->gravityModifier = 0.3f;
        ps->drag = 0.5f;
        ps->angularVelocity = Range(-90.0f, 90.0f);
        ps->simulationSpace = i % 2 ? SimulationSpace::World : SimulationSpace::Local;
        ps->shape.kind = EmitShape::Kind::Sphere;
        ps->sizeOverLifetime = Curve::Linear(1.0f, 0.0f);
        ps->colorOverLifetime = Gradient::Linear({1, 1, 1, 1}, {1, 0.5f, 0, 0});
        ps->Play();
        ps->Emit(100);
    }
}

void BM_Fx2000ParticlesPerFrame(benchmark::State& state) {
    SceneGraph::Instance().Clear();
    Node* root = SceneGraph::Instance().CreateRoot("EffectRoot3D");
    Build2000(root);
    for (auto _ : state) fx::Update(1.0f / 60.0f);
    state.counters["particles"] = 2000;
    state.SetItemsProcessed(state.iterations() * 2000);
    SceneGraph::Instance().Clear();
}
BENCHMARK(BM_Fx2000ParticlesPerFrame);

// Steady churn: 2000 alive on average, each living 0.5 s, so ~67 are born and die per frame.
void BM_Fx2000ParticlesChurning(benchmark::State& state) {
    SceneGraph::Instance().Clear();
    Node* root = SceneGraph::Instance().CreateRoot("EffectRoot3D");
    for (int i = 0; i < 10; ++i) {
        auto* ps = root->AddChild("spark")->AddComponent<ParticleSystem>();
        ps->rateOverTime = 400.0f;
        ps->startLifetime = 0.5f;
        ps->maxParticles = 1000;
        ps->simulationSpace = SimulationSpace::World;
        ps->shape.kind = EmitShape::Kind::Cone;
    }
    for (int i = 0; i < 60; ++i) fx::Update(1.0f / 60.0f);  // reach the steady count
    for (auto _ : state) fx::Update(1.0f / 60.0f);
    SceneGraph::Instance().Clear();
}
BENCHMARK(BM_Fx2000ParticlesChurning);

}  // namespace
