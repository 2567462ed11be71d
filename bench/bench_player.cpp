// The player's share of a run frame: a finger dragging every frame, the hit test over a track
// of 300 live blocks (four tested, the rest never looked at); a block struck every frame
// (score, combo, the hit effect, the shake, the block back to its pool); and the bonus coin
// lane's step with its coin checks, coins passing by or collected.

#include <benchmark/benchmark.h>

#include "frame/CommonComs.h"
#include "gameplay/Block.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "platform/backend/Pointer.h"
#include "platform/scene/SceneGraph.h"
#include "player/Bullet.h"
#include "player/Gold.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "ui/SongViewCtrl.h"

namespace {

constexpr float kFrameMs = 1000.0f / 60.0f;

// A world root and a player with a bare weapon model at its run position.
PlayerLogic* SetUpPlayer() {
    auto& graph = platform::SceneGraph::Instance();
    graph.Clear();
    CommonComs::MainObj = graph.CreateRoot("MainScript");
    PlayerLogic* player = PlayerLogic::Instance();
    player->Init();
    platform::Node* root = CommonComs::MainObj->AddChild("Weapon");
    platform::Node* son = root->AddChild("BulletChild");
    Bullet* bullet = player->bullet();
    bullet->GamObj = root->Handle();
    bullet->Son = son->Handle();
    bullet->grandSon = son->AddChild("BulletGrandson")->Handle();
    root->SetPosition({25.0f, 2.1f, 2.8f});
    return player;
}

void TearDown() {
    platform::BeginPointerFrame();
    platform::SetPointerUp({0.0f, 0.0f});
    PlayerLogic::ResetInstance();
    GoldLogic::ResetInstance();
    BlockLogic::ResetInstance();
    PoolMgr::ResetInstance();
    platform::SceneGraph::Instance().Clear();
    CommonComs::Clear();
}

void BM_PlayerStepDragging300Blocks(benchmark::State& state) {
    PlayerLogic* player = SetUpPlayer();
    BlockLogic* stream = BlockLogic::Instance();
    // Blocks strung out ahead of the weapon: the nearest in the highlight band, none in reach.
    for (int i = 0; i < 300; ++i) {
        auto* block = PoolMgr::GetAs<Block>(PoolType::Block_MiddleBlock);
        block->Init(0.0f, 13.3f, i, 25.0f, 1.8f);
        block->SetPos({23.6f + 0.7f * static_cast<float>(i % 5), 1.8f, 10.0f + 0.5f * static_cast<float>(i)});
        stream->AddBlock(block);
    }
    GameLogic::Instance()->SetState(GameState::BlockRun);
    int frame = 0;
    for (auto _ : state) {
        // A finger sweeping back and forth across the middle of the screen.
        const float x = 260.0f + static_cast<float>(frame % 200);
        platform::BeginPointerFrame();
        platform::SetPointerDown({x, 700.0f});
        player->_Update(0, kFrameMs);
        ++frame;
    }
    benchmark::DoNotOptimize(player->bullet()->Pos());
    GameLogic::Instance()->SetState(GameState::Wind);
    TearDown();
}
BENCHMARK(BM_PlayerStepDragging300Blocks);

void BM_PlayerStepStrikingABlockEachFrame(benchmark::State& state) {
    PlayerLogic* player = SetUpPlayer();
    BlockLogic* stream = BlockLogic::Instance();
    stream->End = true;  // nothing spawns but what is laid here
    stream->audioLenth = 1 << 30;
    SongViewCtrl::Instance()->curSongID = 2209;  // a song of a theme with hit effects
    GameLogic::Instance()->SetState(GameState::BlockRun);
    const int32_t before = player->TotalBlockCount;
    for (auto _ : state) {
        // A block laid where the weapon is: struck in this step, then dropped by the stream.
        auto* block = PoolMgr::GetAs<Block>(PoolType::Block_MiddleBlock);
        block->Init(16.0f, 0.001f, 0, 25.0f, 1.8f);
        block->SetPos(player->bullet()->grandSonPos());
        stream->AddBlock(block);
        platform::BeginPointerFrame();
        platform::SetPointerDown({360.0f, 700.0f});
        player->_Update(0, kFrameMs);
        stream->_Update(0, kFrameMs);
    }
    state.counters["struck_per_frame"] =
        static_cast<double>(player->TotalBlockCount - before) / static_cast<double>(state.iterations());
    state.counters["live_blocks"] = static_cast<double>(stream->Blocks().size());
    state.counters["effect_theme"] = SongViewCtrl::Instance()->GetEffectType();  // 1 to 4: effects play
    GameLogic::Instance()->SetState(GameState::Wind);
    TearDown();
}
BENCHMARK(BM_PlayerStepStrikingABlockEachFrame);

// Arg 0: the weapon far to the side, every coin checked and none collected; arg 1: the weapon
// on the lane, coins collected as they reach it (the pickup, the count, the coin's return).
void BM_CoinLaneStepWithCoinChecks(benchmark::State& state) {
    PlayerLogic* player = SetUpPlayer();
    GoldLogic* lane = GoldLogic::Instance();
    const bool collect = state.range(0) != 0;
    if (!collect) player->bullet()->SetPos({40.0f, 2.1f, 2.8f});
    lane->StartGold();
    size_t most = 0;
    long collected = 0;
    for (auto _ : state) {
        if (lane->goldState == GoldLogic::GoldState::End) {
            lane->ReadyGold();
            lane->StartGold();
        }
        lane->_Update(0, kFrameMs);
        const size_t live = lane->Golds.size();
        if (collect) {
            // Follows the lane's nearest coin, as a finger would.
            for (Gold* gold : lane->Golds) {
                if (!gold->isMiss) {
                    player->bullet()->SetPos(gold->Pos());
                    break;
                }
            }
        }
        player->Hit(GameState::GoldRun);
        collected += static_cast<long>(live - lane->Golds.size());
        most = std::max(most, lane->Golds.size());
    }
    state.counters["liveCoins"] = static_cast<double>(most);
    state.counters["coinsMade"] =
        static_cast<double>(PoolMgr::Instance()->poolsDic[PoolType::Gold].allCreate);
    state.counters["collected_per_frame"] =
        static_cast<double>(collected) / static_cast<double>(state.iterations());
    GameLogic::Instance()->SetState(GameState::Wind);
    TearDown();
}
BENCHMARK(BM_CoinLaneStepWithCoinChecks)->Arg(0)->Arg(1);

}  // namespace
