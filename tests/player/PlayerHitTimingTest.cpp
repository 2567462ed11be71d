// Hits against the real block stream: blocks spawned from a chart and moved by the stream's
// own step, judged by the player's step of the same frames.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gameplay/BlockBase.h"
#include "player/Bullet.h"
#include "tests/gameplay/RunFixture.h"
#include "tests/player/PlayerTestSupport.h"

namespace {

using gameplay_test::kClickSong;

std::string Repeat(const std::string& entry, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + entry;
    return out;
}

class PlayerHitTiming : public gameplay_test::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        CameraLogic::ResetInstance();
        // Joins the scheduler after the stream, as at boot.
        player = PlayerLogic::Instance();
        player->Init();
        player_test::GiveModel(*player->bullet(), {25.0f, 2.1f, 2.8f});
        FinishTutorial();
        CacheClickTrack(kClickSong);
    }
    // The oldest block still in play.
    BlockBase* Front() const {
        for (BlockBase* b : blocks->Blocks()) {
            if (b->IsActive() && !b->isMiss) return b;
        }
        return nullptr;
    }
    PlayerLogic* player = nullptr;
};

TEST_F(PlayerHitTiming, EveryBlockIsStruckInTheFirstFrameItIsInReach) {
    WriteChart(kClickSong, 120.0f, "empty[K]," + Repeat("C1[K],empty[K]", 12) + ",C-99[J]");
    StartBare(kClickSong);
    Bullet* bullet = player->bullet();
    std::set<int> seen;
    for (int frame = 0; frame < 60 * 12 && logic->State() == GameState::BlockRun; ++frame) {
        // Steer onto the oldest block before the frame, as a finger would have.
        if (BlockBase* front = Front()) {
            bullet->SetPos({front->Pos().x, front->Pos().y, 2.8f});
            seen.insert(front->Index());
        }
        game->Frames(1);
        // Had the test run before the stream's move, a block now inside the window would
        // still be waiting here, to be struck a frame late.
        if (BlockBase* front = Front()) {
            const float dz = bullet->grandSonPos().z - front->Pos().z;
            const bool aligned = std::fabs(bullet->Pos().x - front->Pos().x) <= 1.0f &&
                                 std::fabs(bullet->Pos().y - front->Pos().y) <= 1.5f;
            EXPECT_FALSE(aligned && dz >= -2.0f && dz <= 2.0f)
                << "entry " << front->Index() << " left in reach at dz " << dz;
        }
    }
    EXPECT_EQ(player->TotalBlockCount, 12);
    EXPECT_EQ(player->SongMaxCombo, 12);
    EXPECT_EQ(blocks->missCount, 0);
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(PlayerHitTiming, AtMostFourBlocksAreTestedAndMissesDoNotCount) {
    WriteChart(kClickSong, 120.0f, Repeat("C1[K]", 8));
    StartBare(kClickSong);
    auto inPlay = [&] {
        std::vector<BlockBase*> out;
        for (BlockBase* b : blocks->Blocks()) {
            if (b->IsActive() && !b->isMiss) out.push_back(b);
        }
        return out;
    };
    ASSERT_TRUE(FramesUntil([&] { return inPlay().size() >= 6; }, 600));
    const std::vector<BlockBase*> live = inPlay();
    const int before = player->TotalBlockCount;
    const glm::vec3 w = player->bullet()->grandSonPos();
    // Four blocks in the window but out of reach sideways, the fifth dead on the hit point.
    for (size_t i = 0; i < 4; ++i) live[i]->SetPos({w.x + 3.0f, w.y, w.z});
    BlockBase* fifth = live[4];
    fifth->SetPos(w);
    player->Hit(GameState::BlockRun);
    EXPECT_TRUE(fifth->IsActive());
    EXPECT_EQ(player->TotalBlockCount, before);
    live[0]->isMiss = true;
    player->Hit(GameState::BlockRun);
    EXPECT_FALSE(fifth->IsActive());
    EXPECT_EQ(player->TotalBlockCount, before + 1);
}

}  // namespace
