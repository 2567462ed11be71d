// The track keeps time with the sound card, not with the frames: with a device clock 2 % fast
// or slow against frame time, a 250 ms frame and a 200 ms stall of the sound in the middle of
// the song, every struck block stands within one frame of its beat as the device plays it, and
// the steering still plays the song to three stars without a miss.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Autoplay.h"
#include "gameplay/BlockBase.h"
#include "gameplay/StrikeLog.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/Mixer.h"
#include "platform/backend/Pointer.h"
#include "player/SceneConst.h"
#include "tests/gameplay/RunFixture.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::kFrameMs;

// A sound card clocked by the frame loop whose crystal runs `rate` times frame time; while
// `stalled` it plays nothing of the mix (an underrun: the song waits, as on a real card).
class DriftingDriver final : public platform::AudioDriver {
  public:
    explicit DriftingDriver(double rate) : rate_(rate) {}
    const char* Name() const override { return "drifting"; }
    bool Open(platform::Mixer& mixer, std::string*) override {
        mixer_ = &mixer;
        mixer.SetDecodeInline(true);
        return true;
    }
    void Close() override {
        if (mixer_) mixer_->SetDecodeInline(false);
        mixer_ = nullptr;
    }
    double HeardFrame() override { return mixer_ ? static_cast<double>(mixer_->DeviceFrames()) : 0.0; }
    bool FrameClocked() const override { return true; }
    void Pump(double gameTimeSeconds) override {
        if (!mixer_) return;
        const double step = started_ ? std::max(0.0, gameTimeSeconds - lastGameTime_) : 0.0;
        started_ = true;
        lastGameTime_ = gameTimeSeconds;
        if (stalled) return;
        deviceSeconds_ += step * rate_;
        const auto target = static_cast<int64_t>(std::llround(deviceSeconds_ * platform::kOutputRate));
        std::vector<float> scratch(4096 * platform::kOutputChannels);
        for (int64_t want = target - mixed_; want > 0;) {
            const int n = static_cast<int>(std::min<int64_t>(want, 4096));
            mixer_->Mix(scratch.data(), n);
            mixed_ += n;
            want -= n;
        }
    }

    bool stalled = false;

  private:
    const double rate_;
    platform::Mixer* mixer_ = nullptr;
    bool started_ = false;
    double lastGameTime_ = 0.0;
    double deviceSeconds_ = 0.0;
    int64_t mixed_ = 0;
};

struct Strike {
    StrikeRecord record;
    double blockMs;  // the song time the struck block stood for where it was drawn
};

class DeviceDrift : public gameplay_test::RunFixture, public ::testing::WithParamInterface<double> {};

TEST_P(DeviceDrift, EveryStruckBlockIsOnItsBeatAsHeardThroughHitchAndStall) {
    auto owned = std::make_unique<DriftingDriver>(GetParam());
    DriftingDriver* device = owned.get();
    platform::InitAudio(std::move(owned));
    FinishTutorial();
    CacheClickTrack(kClickSong);
    // A click every 500 ms from 250 ms, a block on each.
    std::string main = "empty[K]";
    for (int i = 0; i < 22; ++i) main += ",C1[K],empty[K]";
    WriteChart(kClickSong, 120.0f, main + ",C-99[J]");

    std::vector<Strike> strikes;
    int misses = 0;
    SetStrikeSink([&](const StrikeRecord& r) {
        if (r.kind == StrikeKind::Miss) {
            ++misses;
            return;
        }
        // The block being struck is the oldest live one: where it stands says which song time
        // the track was drawn at.
        double blockMs = -1.0;
        for (BlockBase* block : blocks->Blocks()) {
            if (!block->IsActive() || block->isMiss ||
                block->beatSeconds * 1000.0f != static_cast<float>(r.chartMs))
                continue;
            blockMs = r.chartMs - (block->Pos().z - SceneConst::PanDingXianZ()) / block->moveSpeed * 1000.0;
            break;
        }
        strikes.push_back({r, blockMs});
    });

    app::Autoplay steering;
    SongViewCtrl::Instance()->curSongID = kClickSong;
    blocks->ToPalyMp3Id = kClickSong;
    ASSERT_TRUE(blocks->PrepareBlockAndSong(kClickSong, GameType::Normal));
    ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::RunWait; }, 600));
    logic->GameStart();
    bool hitched = false;
    double stallUntil = -1.0;
    bool stalledOnce = false;
    for (int i = 0; i < 60 * 30; ++i) {
        if (logic->State() == GameState::Wind && logic->LastState() == GameState::GoldRun) break;
        // The hitch and the stall come just after a strike, between two blocks' windows.
        double frameMs = kFrameMs;
        if (!hitched && strikes.size() == 8) {
            hitched = true;
            frameMs = 250.0;
        }
        if (!stalledOnce && strikes.size() == 14) {
            stalledOnce = true;
            stallUntil = game->GameTime() + 0.2;
        }
        device->stalled = game->GameTime() < stallUntil;
        platform::BeginPointerFrame();
        steering.Step(game->GameTime() + frameMs / 1000.0, frameMs / 1000.0);
        game->FrameOf(frameMs);
    }
    SetStrikeSink(nullptr);
    EXPECT_TRUE(hitched);
    EXPECT_TRUE(stalledOnce);

    ASSERT_EQ(strikes.size(), 22u);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(GameRunData::Instance()->nowStar, 3);
    double worst = 0.0;
    for (const Strike& s : strikes) {
        ASSERT_GE(s.blockMs, 0.0) << "the struck block at " << s.record.chartMs << " ms was not found";
        const double off = s.blockMs - s.record.heardMs;
        worst = std::max(worst, std::abs(off));
        EXPECT_LE(std::abs(off), kFrameMs) << "block of " << s.record.chartMs << " ms drawn at " << s.blockMs
                                           << " ms while the device played " << s.record.heardMs << " ms";
        // And the strike itself lands within a frame of the beat as heard.
        EXPECT_LE(std::abs(s.record.heardMs - s.record.chartMs), kFrameMs) << s.record.chartMs;
    }
    RecordProperty("worst_ms", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Clocks, DeviceDrift, ::testing::Values(1.02, 0.98),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param > 1.0 ? std::string("TwoPercentFast")
                                                     : std::string("TwoPercentSlow");
                         });

}  // namespace
