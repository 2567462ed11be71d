// The world's share of a run frame: 60 hit effects alive (two new ones a frame, each
// playing 0.5 s and drifting with the track), their particles, the backdrop's flow with a
// shake on every other frame, and the weapon's pop on every hit.

#include <benchmark/benchmark.h>

#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "platform/fx/FxRuntime.h"
#include "platform/scene/SceneGraph.h"
#include "player/EffectMgr.h"
#include "player/Equip.h"
#include "player/PreviewEquip.h"
#include "player/SceneMgr.h"
#include "player/SceneMove.h"

namespace {

constexpr float kFrameMs = 1000.0f / 60.0f;
constexpr float kTrackSpeed = 13.3f;

void BM_WorldFrameWith60Effects(benchmark::State& state) {
    auto& graph = platform::SceneGraph::Instance();
    graph.Clear();
    platform::Node* main = graph.CreateRoot("MainScript");
    CommonComs::MainObj = main;
    CommonComs::EffectRoot3D = main->AddChild("EffectRoot3D");
    SceneMgr::RegisterScenes();
    auto scene = LoadMgr::Load<platform::Template>("Scenes/BT_Scene_BgLine_003");
    if (!scene) {
        state.SkipWithError("no backdrop");
        return;
    }
    platform::Node* backdrop = graph.AddRoot(scene->InstantiateFree());
    SceneMove* move = backdrop->Find("ColorChange/ScriptMove")->GetComponent<SceneMove>();
    Equip* weapon = PreviewEquip::Instance()->GetEquip(1);
    EffectMgr* effects = EffectMgr::Instance();

    constexpr EffectType kinds[] = {EffectType::BT_EF_Target_005a, EffectType::BT_EF_Target_005b,
                                    EffectType::BT_EF_Target_005c, EffectType::BT_EF_Target_005d};
    int frame = 0;
    auto step = [&] {
        for (int k = 0; k < 2; ++k) {
            const auto lane = static_cast<float>((frame + k) % 5);
            effects->PlayEffect(kinds[(frame + k) % 4], EffectDimensionality::_3D,
                                {23.6f + 0.7f * lane, 1.8f, 4.6f}, {0, 0, 0}, 0.5f, false, false, true);
        }
        if (frame % 2 == 0) {
            move->ShakeScene();
            weapon->PlayAnimation(1 + frame % 5);
        }
        effects->_UpdateEffect(kFrameMs, kTrackSpeed);
        move->Flow(kFrameMs * 0.001f, kTrackSpeed);
        PreviewEquip::Instance()->StepPops(kFrameMs);
        platform::fx::Update(kFrameMs * 0.001f);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) step();  // the pools fill during the first two seconds
    size_t live = 0;
    for (auto& [type, group] : effects->allEffects) live += group->ActivateParteicles.size();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable is the benchmark's own
    for (auto _ : state) step();
    state.counters["liveEffects"] = static_cast<double>(live);

    EffectMgr::ResetInstance();
    PreviewEquip::ResetInstance();
    graph.Clear();
    CommonComs::Clear();
}
BENCHMARK(BM_WorldFrameWith60Effects);

}  // namespace
