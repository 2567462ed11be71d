// After a song's first run, a whole frame of its next run allocates nothing on the frame
// thread: block stream, hits and combo, effects, camera, scenery, coin lane and the steering's
// pointer.

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/backend/Pointer.h"
#include "tests/gameplay/RunFixture.h"
#include "tests/support/alloc/AllocationCounter.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::kFrameMs;

class WholeFrame : public gameplay_test::RunFixture {
  protected:
    // Plays the song from its preparation to the hand-over to the rewards, steered as a finger
    // would; with `count`, returns the allocations made in the frames of play (song and coin
    // lane) and fails on each such frame.
    long PlayOnce(bool count, int& playFrames) {
        app::Autoplay steering;
        SongViewCtrl::Instance()->curSongID = kClickSong;
        blocks->ToPalyMp3Id = kClickSong;
        EXPECT_TRUE(blocks->PrepareBlockAndSong(kClickSong, GameType::Normal));
        EXPECT_TRUE(FramesUntil([&] { return logic->State() == GameState::RunWait; }, 600));
        logic->GameStart();
        long counted = 0;
        playFrames = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            const GameState state = logic->State();
            if (state == GameState::Wind && logic->LastState() == GameState::GoldRun) break;
            const bool playing = state == GameState::BlockRun || state == GameState::GoldRun;
            platform::BeginPointerFrame();  // as a backend does at the start of each frame
            steering.Step(game->GameTime() + kFrameMs / 1000.0, kFrameMs / 1000.0);
            if (count && playing) testing_support::StartCountingAllocations();
            game->Frames(1);
            const long allocations = count && playing ? testing_support::StopCountingAllocations() : 0;
            // The frame that hands the run over (the weapon's exit flight) is not one of play.
            const GameState after = logic->State();
            if (playing && (after == GameState::BlockRun || after == GameState::GoldRun)) {
                counted += allocations;
                ++playFrames;
                if (count && allocations != 0)
                    ADD_FAILURE() << allocations << " allocations in a frame at " << blocks->blockPlayTime
                                  << " ms of the song, state " << GameStateName(state);
            }
        }
        return counted;
    }
};

TEST_F(WholeFrame, ASecondRunOfASongAllocatesNothingInItsFrames) {
    FinishTutorial();
    CacheClickTrack(kClickSong);
    // Clicks with short and long entries: hits, long pieces, camera cues and rests.
    WriteChart(kClickSong, 120.0f,
               "empty[J],C1[J],C1[J],C1[K],C1[K],B1[J],C1[H],empty[J],C1[J],C1[K],C1[K],C1[J],C1[J],"
               "C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C-99[J]");
    int frames = 0;
    PlayOnce(false, frames);  // the first run fills the pools and the effect instances
    ASSERT_GT(frames, 60 * 8);
    EXPECT_GT(PlayerLogic::Instance()->TotalBlockCount, 10) << "the steering struck blocks";
    const long second = PlayOnce(true, frames);
    EXPECT_GT(frames, 60 * 8);
    EXPECT_GT(PlayerLogic::Instance()->TotalBlockCount, 10);
    EXPECT_EQ(second, 0);
}

}  // namespace
