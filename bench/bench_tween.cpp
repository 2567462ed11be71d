// The tween runner's per-frame cost: 500 tweens in play, and 500 made and finished.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {

namespace tw = platform::tween;

// 500 endless tweens spread over position, scale, rotation and a plain value on 125 nodes.
void BM_Tween500Advance(benchmark::State& state) {
    tw::KillAll();
    tw::Update(0.0f);
    auto root = platform::Node::Create("root");
    std::vector<platform::Node*> nodes;
    for (int i = 0; i < 125; ++i) nodes.push_back(root->AddChild("n"));
    float sink = 0.0f;
    for (platform::Node* n : nodes) {
        tw::MoveTo(n, {1, 2, 3}, 1.0f).SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo);
        tw::ScaleTo(n, 1.5f, 0.7f)
            .SetEase(tw::Ease::OutBack)
            .SetLoops(tw::kInfiniteLoops, tw::LoopType::Yoyo);
        tw::LocalRotateTo(n, {0, 0, 90}, 1.3f).SetLoops(tw::kInfiniteLoops);
        tw::ValueTo(0.0f, 1.0f, 2.0f, [&sink](float v) { sink += v; })
            .SetEase(tw::Ease::InOutSine)
            .SetLoops(tw::kInfiniteLoops)
            .SetLink(n->Handle());
    }
    tw::Update(0.0f);
    for (auto _ : state) tw::Update(0.016f);
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = tw::ActiveCount();
    tw::KillAll();
    tw::Update(0.0f);
}
BENCHMARK(BM_Tween500Advance);

// A burst: 500 one-frame tweens made, stepped to their end and dropped.
void BM_Tween500CreateAndFinish(benchmark::State& state) {
    tw::KillAll();
    tw::Update(0.0f);
    auto root = platform::Node::Create("root");
    std::vector<platform::Node*> nodes;
    for (int i = 0; i < 500; ++i) nodes.push_back(root->AddChild("n"));
    int done = 0;
    for (auto _ : state) {
        for (platform::Node* n : nodes) tw::ScaleTo(n, 2.0f, 0.01f).OnComplete([&done] { ++done; });
        tw::Update(0.016f);
    }
    benchmark::DoNotOptimize(done);
    tw::Update(0.0f);
}
BENCHMARK(BM_Tween500CreateAndFinish);

}  // namespace
