#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/BlockBase.h"
#include "gameplay/LongBlock.h"
#include "tests/gameplay/RunFixture.h"

namespace {

using gameplay_test::RunFixture;

struct Placed {
    int lane;
    int height;
    BlockDirection direction;
};

class BlockPlacement : public RunFixture {
  protected:
    // A chart of `lengths` (every entry a block) with pattern `pattern`, walking from a block
    // at (lane, height).
    void Chart(const std::vector<int32_t>& lengths, float pattern, int lane, int height) {
        blocks->mains.clear();
        for (int32_t length : lengths)
            blocks->mains.push_back({ChaptersType::Cl, length, ChapterEffectType::C1});
        blocks->internalValue = pattern;
        blocks->currentIndex = 0;
        blocks->startBockSpeed = 0.0f;  // no long pieces: only placement is under test
        auto* start = PoolMgr::GetAs<BlockBase>(PoolType::Block_MiddleBlock);
        ASSERT_NE(start, nullptr);
        start->Init(16.0f, 1.0f, 0, blocks->posXs[static_cast<size_t>(lane)],
                    blocks->heightArr[static_cast<size_t>(height)]);
        blocks->lastBlock = start;
    }
    // Places the entry at currentIndex as the spawn step does.
    Placed Next() {
        const auto [x, y] = blocks->SetBlockPos();
        BlockBase* block = blocks->ColorBlock(x, y);
        EXPECT_NE(block, nullptr);
        block->Init(16.0f, 1.0f, blocks->currentIndex, x, y);
        blocks->lastBlock = block;
        ++blocks->currentIndex;
        return {blocks->GetIndexByPos(x), blocks->GetYIndexByPos(y), blocks->nextBlockDirection};
    }
};

TEST_F(BlockPlacement, PatternZeroEighthNotesStayInPlaceAndPointToTheMiddle) {
    Chart(std::vector<int32_t>(6, 16), 0.0f, 3, 1);
    for (int i = 0; i < 5; ++i) {
        const Placed p = Next();
        EXPECT_EQ(p.lane, 3);
        EXPECT_EQ(p.height, 1);
        EXPECT_EQ(p.direction, BlockDirection::Middle);
    }
}

// Pattern 1 with quarter notes: lanes and heights step by two with wrap-around, and each
// arrow points at the place of the block after it.
TEST_F(BlockPlacement, PatternOneQuarterNotesStepByTwoAndPointAtTheNextBlock) {
    Chart(std::vector<int32_t>(7, 32), 1.0f, 3, 3);
    std::vector<Placed> placed(6);
    for (Placed& p : placed) p = Next();
    const std::vector<int> lanes{0, 2, 4, 1, 3, 0};
    for (size_t i = 0; i < lanes.size(); ++i) {
        EXPECT_EQ(placed[i].lane, lanes[i]) << i;
        EXPECT_EQ(placed[i].height, lanes[i]) << i;
    }
    const std::vector<BlockDirection> arrows{BlockDirection::RightUp, BlockDirection::RightUp,
                                             BlockDirection::LeftDown, BlockDirection::RightUp,
                                             BlockDirection::LeftDown};
    for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(placed[i].direction, arrows[i]) << i;
}

// Patterns 2 and 3: a block on an edge lane or height points to the middle; the next one
// takes a random lane (or height) from there and turns the walk round.
TEST_F(BlockPlacement, AnEdgePointsToTheMiddleAndTheNextBlockTurnsRound) {
    struct Case {
        float pattern;
        int32_t length;
        int lane, height;
    };
    for (const Case c : {Case{2.0f, 16, 4, 2}, Case{3.0f, 8, 2, 0}, Case{2.0f, 32, 0, 4}}) {
        Chart({c.length, c.length, c.length}, c.pattern, 1, 2);
        blocks->lastBlock->StartPos = blocks->posXs[static_cast<size_t>(c.lane)];
        blocks->lastBlock->StartPosY = blocks->heightArr[static_cast<size_t>(c.height)];
        const bool laneEdge = c.lane == 0 || c.lane == 4;
        const bool heightEdge = c.height == 0 || c.height == 4;
        const int xSign = blocks->xSign;
        const int ySign = blocks->ySign;
        // The block at the edge itself points nowhere in particular.
        EXPECT_EQ(
            blocks->GetNextBlockDiretion(c.length, blocks->lastBlock->StartPos, blocks->lastBlock->StartPosY),
            BlockDirection::Middle);
        const Placed p = Next();
        EXPECT_EQ(blocks->xSign, laneEdge ? -xSign : xSign) << c.pattern << " " << c.lane;
        EXPECT_EQ(blocks->ySign, heightEdge ? -ySign : ySign) << c.pattern << " " << c.height;
        const int step = c.length > 16 ? 2 : 1;
        if (!laneEdge) {
            EXPECT_EQ(p.lane, (c.lane + xSign * step) % 5);
        }
        if (!heightEdge) {
            EXPECT_EQ(p.height, (c.height + ySign * step) % 5);
        }
    }
}

TEST_F(BlockPlacement, BouncingPastTheLastLaneWrapsToTheFirst) {
    Chart({32, 32}, 2.0f, 3, 2);
    blocks->xSign = 1;
    blocks->ySign = -1;
    const Placed p = Next();
    EXPECT_EQ(p.lane, 0);  // 5 mod 5, not 4
    EXPECT_EQ(p.height, 0);
}

// Durations outside the table (4, 64, 0) take a random place with both walks turned round,
// and a look-ahead of such a duration points to the middle.
TEST_F(BlockPlacement, OddDurationsPlaceAtRandomAndPointToTheMiddle) {
    for (int32_t length : {4, 64, 0}) {
        Chart({length, length, length}, 1.0f, 2, 2);
        const int xSign = blocks->xSign;
        const int ySign = blocks->ySign;
        const Placed p = Next();
        EXPECT_EQ(blocks->xSign, -xSign) << length;
        EXPECT_EQ(blocks->ySign, -ySign) << length;
        EXPECT_EQ(p.direction, BlockDirection::Middle) << length;
        EXPECT_GE(p.lane, 0);
        EXPECT_LE(p.lane, 4);
    }
}

TEST_F(BlockPlacement, TheLookAheadUsesTheNextC1Entry) {
    // The next entry is 8 units long but a C1 entry of 32 follows: pattern 1 predicts two lanes on.
    Chart({16, 8, 32, 16}, 1.0f, 1, 1);
    blocks->mains[1].effectType = ChapterEffectType::D1;
    const Placed p = Next();
    EXPECT_EQ(p.lane, 2);
    EXPECT_EQ(p.direction, BlockDirection::RightUp);
    EXPECT_EQ(PoolTypeName(blocks->BlockKindFor(1, p.direction)), "Block_RightUpBlock");
}

// A long entry's head block points to the middle.
TEST_F(BlockPlacement, ALongEntryPointsToTheMiddle) {
    Chart({32, 32}, 1.0f, 1, 1);
    blocks->SetcurBpm(120.0f);
    blocks->startBockSpeed = 20.0f;
    const Placed p = Next();
    EXPECT_EQ(p.direction, BlockDirection::Middle);
}

TEST_F(BlockPlacement, LongPieceCountIsTheTravelOverTwoUnits) {
    blocks->SetcurBpm(120.0f);
    blocks->SetbpmScale(1.0f);
    blocks->startBockSpeed = 20.0f;  // 20 units per second
    blocks->mains = {{ChaptersType::Cl, 8},
                     {ChaptersType::Cl, 16},
                     {ChaptersType::Cl, 17},
                     {ChaptersType::Cl, 32},
                     {ChaptersType::Cl, 64}};
    const std::vector<int> counts{1, 1, 2, 5, 10};
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_EQ(blocks->LongToBlcokCount(static_cast<int>(i)), counts[i]) << i;
}

TEST_F(BlockPlacement, ALongPieceNeverOutlastsTheSong) {
    blocks->SetcurBpm(120.0f);
    blocks->SetbpmScale(1.0f);
    blocks->startBockSpeed = 20.0f;
    blocks->audioLenth = 10000;  // ms
    blocks->mains = {{ChaptersType::Cl, 512000}, {ChaptersType::Cl, 64}};
    struct Case {
        float startSeconds;  // of the entry
        int index;
        int parts;
    };
    // 512,000 units at 120 bpm are 8000 s; the song has 10 s: what is left of it after the
    // entry's start, at 20 units per second over 2-unit steps.
    for (const Case& c : {Case{0.0f, 0, 100}, Case{2.0f, 0, 80}, Case{9.5f, 0, 5}, Case{12.0f, 0, 0},
                          Case{9.5f, 1, 5}, Case{2.0f, 1, 10}}) {
        blocks->songPlayTime = c.startSeconds;
        EXPECT_EQ(blocks->LongToBlcokCount(c.index), c.parts) << c.startSeconds << " " << c.index;
    }
}

// Themes 2 and 3 have their own kinds; 4 and anything outside 1 to 4 use theme 1's.
TEST_F(BlockPlacement, KindsFollowTheSongTheme) {
    struct Case {
        int theme;
        BlockDirection direction;
        std::string_view kind;
        std::string_view piece;
    };
    for (const Case& c : {Case{1, BlockDirection::Up, "Block_UpBlock", "LongBTBlock_Long"},
                          Case{2, BlockDirection::LeftDown, "Block_LeftDownBlock2", "LongBTBlock_Long2"},
                          Case{3, BlockDirection::Middle, "Block_MiddleBlock3", "LongBTBlock_Long3"},
                          Case{4, BlockDirection::Right, "Block_RightBlock", "LongBTBlock_Long"},
                          Case{0, BlockDirection::RightDown, "Block_RightDownBlock", "LongBTBlock_Long"},
                          Case{9, BlockDirection::None, "Block_MiddleBlock", "LongBTBlock_Long"}}) {
        EXPECT_EQ(PoolTypeName(BlockLogic::BlockKindFor(c.theme, c.direction)), c.kind) << c.theme;
        EXPECT_EQ(PoolTypeName(BlockLogic::LongKindFor(c.theme)), c.piece) << c.theme;
    }
}

TEST_F(BlockPlacement, TheLastBlockIsTheChartsLastOrTheTutorialsThreeHundredth) {
    CacheClickTrack(gameplay_test::kClickSong);
    WriteChart(gameplay_test::kClickSong, 120.0f, "C1[K],empty[K],C1[K],empty[K],C-99[K]");
    ASSERT_TRUE(blocks->PrepareBlockAndSong(gameplay_test::kClickSong, GameType::Normal));
    ASSERT_TRUE(UserDataCtrl::Instance()->IsFirstLogic());  // a fresh profile: the tutorial run
    blocks->currentIndex = 0;
    blocks->createBlockCount = 299;
    EXPECT_FALSE(blocks->ISLastBlock());
    blocks->createBlockCount = 300;
    EXPECT_TRUE(blocks->ISLastBlock());
    FinishTutorial();
    EXPECT_FALSE(blocks->ISLastBlock());
    blocks->currentIndex = 2;
    EXPECT_TRUE(blocks->ISLastBlock());  // only a rest and the end marker follow
}

TEST_F(BlockPlacement, AnUnknownLaneIsLoggedAndReadAsTheFirst) {
    testing_support::LogCapture log;
    EXPECT_EQ(blocks->GetIndexByPos(24.0f), 0);
    EXPECT_TRUE(log.Contains("传入值错误"));
    EXPECT_EQ(blocks->GetYIndexByPos(3.0f), 0);
}

TEST_F(BlockPlacement, EndlessHitsRaiseTheTempoEveryThirtyUpToThreePointTwo) {
    BlockLogic::curGameType = GameType::Endless;
    struct Case {
        int hits;
        float scale;
    };
    int done = 0;
    for (const Case c :
         {Case{1, 1.2f}, Case{29, 1.2f}, Case{30, 1.3f}, Case{599, 3.1f}, Case{600, 3.2f}, Case{900, 3.2f}}) {
        for (; done < c.hits; ++done) blocks->UpdateBPM();
        EXPECT_FLOAT_EQ(blocks->bpmScale(), c.scale) << c.hits;
        EXPECT_FLOAT_EQ(blocks->m_heightScale(), c.scale * 13.333333f) << c.hits;
    }
    EXPECT_EQ(BlockLogic::GetCurGameType(), "True");
    BlockLogic::curGameType = GameType::Normal;
    blocks->UpdateBPM();
    EXPECT_FLOAT_EQ(blocks->bpmScale(), 3.2f);
    EXPECT_EQ(blocks->bpmCount, 900);
    EXPECT_EQ(BlockLogic::GetCurGameType(), "False");
}

}  // namespace
