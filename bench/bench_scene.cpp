// The world-position write every moved block, coin and particle makes: a node under a turned
// and scaled parent set to a world position (through the parent's inverse) and read back.

#include <benchmark/benchmark.h>

#include "platform/scene/Node.h"

namespace {

void BM_WorldPositionWrite(benchmark::State& state) {
    auto root = platform::Node::Create("Track");
    root->SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    root->SetLocalScale({1.5f, 1.5f, 2.0f});
    platform::Node* parent = root->AddChild("Lane");
    parent->SetLocalPosition({3.0f, 0.0f, 12.0f});
    platform::Node* block = parent->AddChild("Block");
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 100.0f ? 0.0f : z + 0.25f;
        block->SetPosition({25.0f, 1.8f, z});
        benchmark::DoNotOptimize(block->Position());
    }
}
BENCHMARK(BM_WorldPositionWrite);

}  // namespace
