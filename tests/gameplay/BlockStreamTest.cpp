#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gameplay/BlockBase.h"
#include "gameplay/LongBlock.h"
#include "player/SceneConst.h"
#include "tests/gameplay/RunFixture.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::kFrameMs;
using gameplay_test::RunFixture;

// `count` entries of `entry` joined by commas.
std::string Repeat(const std::string& entry, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + entry;
    return out;
}

class BlockStream : public RunFixture {
  protected:
    // The click track runs at 120 bpm: a beat is 32 units, 500 ms. A tap on every click is
    // "C1[K],empty[K]" (entries longer than 16 units lay long pieces).
    void StartClicks(const std::string& main) {
        FinishTutorial();
        CacheClickTrack(kClickSong);
        WriteChart(kClickSong, 120.0f, main);
        StartBare(kClickSong);
    }
    // Start time of every entry in ms.
    std::vector<double> EntryMs() const {
        std::vector<double> ms;
        for (int64_t units : blocks->mp3Data->EntryStarts())
            ms.push_back(blocks->mp3Data->Seconds(units) * 1000.0);
        return ms;
    }
    int Position() const { return NativeAudioMgr::Instance()->getCurrentPosition(); }
};

// The heart of the game: each block reaches the judgement line on its beat, measured against
// the song player's own clock over the whole song, through the real frame loop.
TEST_F(BlockStream, EveryBlockCrossesTheHitLineWithinOneFrameOfItsBeat) {
    StartClicks("empty[K]," + Repeat("C1[K],empty[K]", 22) + ",C-99[J]");
    GameRunData::Instance()->health = 1000;  // misses must not end this run
    const float hit = SceneConst::PanDingXianZ();
    ASSERT_FLOAT_EQ(hit, 4.6f);
    const std::vector<double> starts = EntryMs();
    std::map<int, float> lastZ;
    std::map<int, double> crossedAt;  // entry index → interpolated clock at the crossing
    int lastPos = Position();
    double worst = 0.0;
    for (int frame = 0; frame < 60 * 12 && logic->State() == GameState::BlockRun; ++frame) {
        game->Frames(1);
        const int pos = Position();
        for (BlockBase* block : blocks->Blocks()) {
            if (!block->IsActive()) continue;
            const float z = block->Pos().z;
            auto prev = lastZ.find(block->Index());
            if (prev != lastZ.end() && prev->second > hit && z <= hit && !crossedAt.count(block->Index())) {
                const double f = (prev->second - hit) / (prev->second - z);
                const double at = lastPos + f * (pos - lastPos);
                const double beat = starts[static_cast<size_t>(block->Index())];
                crossedAt[block->Index()] = at;
                worst = std::max(worst, std::abs(at - beat));
                EXPECT_NEAR(at, beat, kFrameMs) << "entry " << block->Index();
                // The first frame that shows it at or past the line is the frame of its beat.
                EXPECT_GE(pos, beat - 1.0) << "entry " << block->Index();
                EXPECT_LT(pos, beat + kFrameMs + 1.0) << "entry " << block->Index();
            }
            lastZ[block->Index()] = z;
        }
        lastPos = pos;
    }
    EXPECT_EQ(crossedAt.size(), 22u);
    EXPECT_EQ(blocks->createBlockCount, 22);
    RecordProperty("worst_ms", std::to_string(worst));
}

TEST_F(BlockStream, AFirstBlockAtTimeZeroStartsAtTheHitLine) {
    StartClicks(Repeat("C1[K],empty[K]", 4));
    game->Frames(1);
    ASSERT_EQ(blocks->Blocks().size(), 1u);
    const float speed = blocks->Blocks()[0]->moveSpeed;
    EXPECT_NEAR(blocks->Blocks()[0]->Pos().z, SceneConst::PanDingXianZ(), speed * kFrameMs / 1000.0 + 1e-3);
}

// A rest and the end marker advance the chart without a block; an entry of duration 0 starts
// with the next one, is processed a frame earlier, and both stand at the same depth.
TEST_F(BlockStream, RestsEndMarkersAndZeroLengthEntries) {
    StartClicks("empty[K],C1[K],empty[JK],C1[],C1[K],C-99[JK],C1[K]");
    game->Frames(12);
    ASSERT_EQ(blocks->createBlockCount, 4);
    std::vector<int> indexes;
    for (BlockBase* block : blocks->Blocks()) indexes.push_back(block->Index());
    EXPECT_EQ(indexes, (std::vector<int>{1, 3, 4, 6}));
    // Within the millisecond the run clock is counted in.
    EXPECT_NEAR(blocks->Blocks()[1]->Pos().z, blocks->Blocks()[2]->Pos().z,
                blocks->Blocks()[1]->moveSpeed * 1e-3);
    EXPECT_NEAR(blocks->songPlayTime, 2.5, 1e-4);
}

// Inside the last five seconds of the run no entry is processed; blocks in flight go on.
TEST_F(BlockStream, NothingSpawnsInTheLastFiveSeconds) {
    StartClicks("empty[K]," + Repeat("C1[K],empty[K]", 30));
    ASSERT_GT(blocks->audioLenth, 10000);
    const double cutoff = blocks->audioLenth;  // entries that start later are never spawned
    int expected = 0;
    const std::vector<double> starts = EntryMs();
    for (size_t i = 1; i < starts.size(); i += 2) expected += starts[i] < cutoff ? 1 : 0;
    ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 14));
    EXPECT_EQ(blocks->createBlockCount, expected);
    EXPECT_FALSE(blocks->End);  // more block entries were left in the chart
}

// Every block passes the player: misses cost one health at most every 2 s (the grace also
// covers the first 2 s of a fresh stream), every miss breaks the combo, and a run of misses
// ends in Died.
TEST_F(BlockStream, MissesCostHealthOncePerTwoSecondsUntilTheRunDies) {
    StartClicks("empty[K]," + Repeat("C1[K],empty[K]", 22));
    auto* data = GameRunData::Instance();
    ASSERT_EQ(data->health, 3);
    std::vector<int> lossAt;  // run clock at each health lost
    int health = data->health;
    int misses = 0;
    PlayerLogic::Instance()->combo = 7;
    while (logic->State() == GameState::BlockRun && game->GameTime() < 14.0) {
        game->Frames(1);
        if (blocks->missCount != misses) {
            misses = blocks->missCount;
            EXPECT_EQ(PlayerLogic::Instance()->combo, 0);
            PlayerLogic::Instance()->combo = 7;
        }
        if (data->health != health) {
            EXPECT_EQ(data->health, health - 1);
            health = data->health;
            lossAt.push_back(blocks->blockPlayTime);
        }
    }
    ASSERT_EQ(lossAt.size(), 3u);
    EXPECT_GE(lossAt[0], 2000);
    for (size_t i = 1; i < lossAt.size(); ++i) EXPECT_GE(lossAt[i] - lossAt[i - 1], 1990) << i;
    EXPECT_GT(misses, 3 * 3);  // a miss every 500 ms, a health every 2 s
    EXPECT_EQ(logic->State(), GameState::Died);
    EXPECT_EQ(logic->LastState(), GameState::Pause);
    // Dead past a third of the song: one star. A revive and the rest of the song make three.
    EXPECT_EQ(data->nowStar, 1);
    data->RecoverHealth();
    data->health = 1000;
    logic->SetState(GameState::AdsWait);
    logic->GameContinue();
    ASSERT_EQ(logic->State(), GameState::BlockRun);
    ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 14));
    EXPECT_EQ(logic->State(), GameState::GoldRun);
    EXPECT_EQ(data->nowStar, 3);
}

// A long entry lays pieces two units apart behind its block, the first a head that points the
// way, the last an end; with L = 32 at 26.7 units per second (120 bpm, no speed-up) the block
// travels 13.3 units: six steps, five pieces.
TEST_F(BlockStream, ALongEntryLaysHeadBodyAndEndPiecesBehindItsBlock) {
    StartClicks("empty[K],C1[J],C1[K]");
    game->Frames(1);
    game->Frames(1);
    const auto& list = blocks->Blocks();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(blocks->createBlockCount, 1);  // pieces are not counted
    const std::vector<LongBlockParts> parts{LongBlockParts::Head, LongBlockParts::Body, LongBlockParts::Body,
                                            LongBlockParts::Body, LongBlockParts::End};
    for (size_t i = 1; i < list.size(); ++i) {
        auto* piece = dynamic_cast<LongBlock*>(list[i]);
        ASSERT_NE(piece, nullptr) << i;
        EXPECT_EQ(piece->part, parts[i - 1]) << i;
        EXPECT_EQ(piece->blockColorPos, BlockColorPos::None);
        EXPECT_EQ(piece->length, 0.0f);
        EXPECT_NEAR(piece->Pos().z - list[0]->Pos().z, 2.0f * static_cast<float>(i), 1e-3) << i;
        EXPECT_EQ(piece->Pos().x, list[0]->Pos().x);
    }
    EXPECT_EQ(blocks->lastBlock, list[1]);
    EXPECT_EQ(blocks->nextBlockDirection, BlockDirection::Middle);
}

// After a first run, the stream's frame step allocates nothing.
TEST_F(BlockStream, AFrameStepAllocatesNothingAfterTheFirstRun) {
    StartClicks("empty[K]," + Repeat("C1[J],C1[K],C1[L],C1[L]", 12));
    GameRunData::Instance()->health = 1000;  // the first run plays to its coin lane
    ASSERT_TRUE(FramesUntil([&] { return logic->State() != GameState::BlockRun; }, 60 * 14));
    ASSERT_EQ(logic->State(), GameState::GoldRun);
    StartBare(kClickSong);
    GameRunData::Instance()->health = 1000;  // a death is not a frame of play
    int steps = 0;
    while (logic->State() == GameState::BlockRun && steps < 60 * 12) {
        AdvanceDevicesOnly();
        testing_support::StartCountingAllocations();
        blocks->_Update(0, static_cast<float>(kFrameMs));
        ASSERT_EQ(testing_support::StopCountingAllocations(), 0)
            << "frame " << steps << " at " << blocks->blockPlayTime << " ms";
        ++steps;
    }
    EXPECT_GT(blocks->createBlockCount, 30);
}

}  // namespace
