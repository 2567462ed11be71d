// A song chosen on the song list is the song that runs: the list's play button prepares it,
// and autoplay plays the run on the headless game to its end. Skips without the generated
// built-in songs.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/Autoplay.h"
#include "app/SongRun.h"
#include "frame/PoolMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/store/Paths.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "save/AppSetDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/ui/SongListFixture.h"

namespace {

using namespace songlist_test;

constexpr int kBuiltInSong = 2209;

class SongListRun : public SongListTest {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(platform::DefaultFolders().content / "mp3" /
                                     (std::to_string(kBuiltInSong) + ".mp3")))
            GTEST_SKIP() << "the built-in songs are not generated";
        // Fresh run singletons before the boot, which joins them to its scheduler.
        PoolMgr::ResetInstance();
        PlayerLogic::ResetInstance();
        GoldLogic::ResetInstance();
        BlockLogic::ResetInstance();
        SongListTest::SetUp();
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        AppSetDataCtrl::ResetInstance();
        AudioMgr::ResetInstance();
        NativeAudioMgr::ResetInstance();
        audio = true;
    }
    void TearDown() override {
        SongListTest::TearDown();
        if (audio) platform::ShutdownAudio();
    }
    bool audio = false;
};

TEST_F(SongListRun, ThePlayButtonStartsThatSongAndAutoplayFinishesIt) {
    UserDataCtrl::Instance()->WriteNovice();
    PlayerLogic::Instance()->Init();
    Open();
    Tap(RowPath(kBuiltInSong, "PlayBtn"));
    ASSERT_EQ(BlockLogic::Instance()->ToPalyMp3Id, kBuiltInSong);

    app::Autoplay autoplay;
    app::RunWatch watch;
    constexpr double kFrameSeconds = 1.0 / 60.0;
    // Ten minutes of game time at most: far past the song's end.
    for (int frame = 0; frame < 36000 && !watch.Outcome(); ++frame) {
        platform::headless::ScriptCall(ui->NextFrame(),
                                       [&] { autoplay.Step(ui->Game().GameTime(), kFrameSeconds); });
        ui->Frames(1);
        watch.Step(ui->Game().GameTime());
        // Decoding runs in the background in real time: give it a moment each frame.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(watch.Outcome().has_value()) << "the run did not end";
    EXPECT_FALSE(watch.LoadFailed());
    EXPECT_TRUE(watch.Outcome()->completed);
    EXPECT_EQ(BlockLogic::Instance()->lastSongId, kBuiltInSong);
    EXPECT_EQ(Ctrl()->curSongID, kBuiltInSong);
    EXPECT_GE(watch.Outcome()->stars, 1);
    EXPECT_GT(watch.Outcome()->struck, 0);
}

}  // namespace
