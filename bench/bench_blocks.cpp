// The block stream's share of a run frame: 300 live blocks moved and the oldest tested for a
// miss, progress and stars, and the placement of one block (position, arrow, kind).

#include <benchmark/benchmark.h>

#include "frame/CommonComs.h"
#include "frame/PoolMgr.h"
#include "gameplay/Block.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/scene/SceneGraph.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"

namespace {

constexpr float kFrameMs = 1000.0f / 60.0f;

BlockLogic* SetUpStream() {
    auto& graph = platform::SceneGraph::Instance();
    graph.Clear();
    CommonComs::MainObj = graph.CreateRoot("MainScript");
    return BlockLogic::Instance();
}

void TearDown() {
    PlayerLogic::ResetInstance();
    GoldLogic::ResetInstance();
    BlockLogic::ResetInstance();
    PoolMgr::ResetInstance();
    GameLogic::ResetInstance();
    platform::SceneGraph::Instance().Clear();
    CommonComs::Clear();
}

void BM_BlockStreamStep300Blocks(benchmark::State& state) {
    BlockLogic* stream = SetUpStream();
    // Strung out ahead of the player and crawling, so none passes during the measurement.
    for (int i = 0; i < 300; ++i) {
        auto* block = PoolMgr::GetAs<Block>(PoolType::Block_MiddleBlock);
        block->Init(16.0f, 0.001f, i, 25.0f, 1.8f);
        block->SetPos({23.6f + 0.7f * static_cast<float>(i % 5), 1.8f, 10.0f + 0.5f * static_cast<float>(i)});
        stream->AddBlock(block);
    }
    stream->End = true;  // nothing left to spawn
    stream->audioLenth = 1 << 30;
    GameLogic::Instance()->SetState(GameState::BlockRun);
    for (auto _ : state) {
        stream->_Update(0, kFrameMs);
        benchmark::DoNotOptimize(stream->gameProgress());
    }
    state.counters["blocks"] = static_cast<double>(stream->Blocks().size());
    TearDown();
}
BENCHMARK(BM_BlockStreamStep300Blocks);

void BM_PlaceOneBlock(benchmark::State& state) {
    BlockLogic* stream = SetUpStream();
    stream->mains.assign(512, Main{ChaptersType::Cl, 16, ChapterEffectType::C1});
    stream->internalValue = 2.0f;
    auto* first = PoolMgr::GetAs<Block>(PoolType::Block_MiddleBlock);
    first->Init(16.0f, 1.0f, 0, 25.0f, 1.8f);
    stream->lastBlock = first;
    for (auto _ : state) {
        stream->currentIndex = 100;
        const auto [x, y] = stream->SetBlockPos();
        BlockBase* block = stream->ColorBlock(x, y);
        block->Init(16.0f, 1.0f, 100, x, y);
        stream->lastBlock = block;
        PoolMgr::Reset(block);
    }
    TearDown();
}
BENCHMARK(BM_PlaceOneBlock);

}  // namespace
