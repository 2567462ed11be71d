#pragma once
// A booted game with the frame-clocked sound device, its own resource root for charts written
// on the spot, and the click track (a click every 500 ms from 250 ms, 12 s) as a cached song.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "frame/PoolMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/store/Paths.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "save/AppSetDataCtrl.h"
#include "save/UserDataCtrl.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"
#include "ui/SongViewCtrl.h"

namespace gameplay_test {

// A song id without a table row: theme 1, health 3, pattern 0, chart tempo.
inline constexpr int kClickSong = 9101;
inline constexpr double kFrameMs = 1000.0 / 60.0;

class RunFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fresh ones before the boot, which makes them and joins them to its scheduler.
        PoolMgr::ResetInstance();
        PlayerLogic::ResetInstance();
        GoldLogic::ResetInstance();
        BlockLogic::ResetInstance();
        game = std::make_unique<testing_support::BootedGame>(kFrameMs);
        platform::Folders folders;
        folders.data = game->DataFolder();
        folders.content = content.Path();
        folders.resourceRoots = {resources.Path()};
        for (const auto& root : platform::ResourceRoots()) folders.resourceRoots.push_back(root);
        std::string error;
        ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        // The sound singletons follow the folders and the device set up here.
        AppSetDataCtrl::ResetInstance();
        AudioMgr::ResetInstance();
        NativeAudioMgr::ResetInstance();
        blocks = BlockLogic::Instance();
        logic = GameLogic::Instance();
    }
    void TearDown() override {
        game.reset();
        platform::ShutdownAudio();
    }

    // Chart "Json/song/<id>_all" with one chapter of `main` at `bpm`.
    void WriteChart(int id, float bpm, const std::string& main) {
        auto dir = resources.Path() / "Json" / "song";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (std::to_string(id) + "_all.json"))
            << R"({"id":)" << id << R"(,"name":"t","author":"t","chapters":[{"bpm":)" << bpm
            << R"(,"beats":"4","baseBeats":"4","periods":[{"main":")" << main << R"(","second":""}]}]})";
    }
    void CacheClickTrack(int id) {
        auto dir = game->DataFolder() / "mp3";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(CADENCE_TEST_DATA) / "audio" / "click_track.mp3",
                                   dir / (std::to_string(id) + ".mp3"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void FinishTutorial() { UserDataCtrl::Instance()->WriteNovice(); }
    // The weapon and the player's input, for runs that go through the scene load and the
    // weapon's entry (its arrival sets RunWait).
    void ReadyThePlayer() { PlayerLogic::Instance()->Init(); }

    // Decoding runs in the background in real time: each frame gives it a moment.
    template <typename F>
    bool FramesUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            game->Frames(1);
        }
        return done();
    }
    bool SongLoaded() { return platform::MusicLoaded(NativeAudioMgr::Instance()->MusicID()); }

    // Prepares the song and starts its run without a scene or a weapon: nothing but the block
    // stream acts on the blocks.
    void StartBare(int id, GameType type = GameType::Normal) {
        SongViewCtrl::Instance()->curSongID = id;
        blocks->ToPalyMp3Id = 0;  // the audio callback loads no scene
        ASSERT_TRUE(blocks->PrepareBlockAndSong(id, type));
        ASSERT_TRUE(FramesUntil([&] { return SongLoaded(); }));
        blocks->lastSongId = id;
        logic->GameReady();
        logic->GameStart();
    }

    // The sound device and the loads advance by one frame, and no game tick runs: with a
    // call of the stream's step after it, a frame in which only the block stream acts.
    void AdvanceDevicesOnly() {
        streamTime_ += kFrameMs / 1000.0;
        platform::AdvanceFrameClock(game->GameTime() + streamTime_);
        platform::RunFrameHooks(platform::FramePhase::Background);
    }

    testing_support::TempDir content;
    testing_support::TempDir resources;
    std::unique_ptr<testing_support::BootedGame> game;
    BlockLogic* blocks = nullptr;
    GameLogic* logic = nullptr;

  private:
    double streamTime_ = 0.0;
};

}  // namespace gameplay_test
