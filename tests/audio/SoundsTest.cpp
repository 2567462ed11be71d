/*
 * Runs the game without a sound device and checks what reaches the mixer, the two scene audio
 * sources and the log. The fixture writes short constant-level clips into a resource folder. The
 * tests then trigger sounds through AudioMgr or GameLogic and advance time with game->Frames,
 * which steps 1/60 s per frame, so each expected count, position and peak can be worked out
 * exactly. One-shots go through CommonComs::AudioShot and may overlap, while music goes through
 * the looping CommonComs::AudioSour. One test leaves the fixture aside and loads the generated
 * clips instead, skipping itself when they have not been built.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/AudioClipAsset.h"
#include "music/AudioMgr.h"
#include "music/BuiltInMusic.h"
#include "music/ShotName.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

using audio_test::AudioGame;
using audio_test::WriteWav;

class Sounds : public AudioGame {
  protected:
    void SetUp() override {
        AudioGame::SetUp();
        // Each clip has its own level so the output tells which one played.
        int16_t level = 1000;
        // Levels follow the list order: Btn1 gets 1000, Btn2 2000, Btn3 3000, Eroor 4000 and Gold
        // 5000. The peak expected in OneShotsOverlapAndAreHeard depends on Gold staying fifth.
        // 4410 samples at 44100 Hz last 100 ms.
        for (std::string_view name :
             {ShotName::Btn1, ShotName::Btn2, ShotName::Btn3, ShotName::Eroor, ShotName::Gold}) {
            WriteWav(resources.Path() / "Audio" / (std::string(name) + ".wav"), 4410, level);
            level += 1000;
        }
    }
    // The stored sound value is inverted: 0 means on and 1 means off.
    void SetSound(bool on) { AppSetDataCtrl::Instance()->SetSoundAndVibration(on ? 0 : 1, 0); }
    // Dereferences the scene's source directly, so it may only be used while the start scene is
    // loaded.
    platform::OneShotSource& shot() { return *CommonComs::AudioShot; }
    size_t Sounding() { return platform::AudioMixer().OneShotCount(); }
};

TEST_F(Sounds, StartSceneHasBothSources) {
    ASSERT_NE(CommonComs::AudioSour, nullptr);
    ASSERT_NE(CommonComs::AudioShot, nullptr);
    EXPECT_EQ(AudioMgr::Instance()->AudioSour(), CommonComs::AudioSour);
    EXPECT_TRUE(CommonComs::AudioSour->Loop());
}

TEST_F(Sounds, OneShotsOverlapAndAreHeard) {
    float loudest = 0.0f;
    // The tap receives interleaved stereo, hence two samples per frame. It keeps the highest
    // sample seen across all calls.
    platform::SetHeadlessAudioTap([&](const float* s, int frames) {
        for (int i = 0; i < frames * 2; ++i) loudest = std::max(loudest, s[i]);
    });
    AudioMgr::Instance()->PlayOneShot(ShotName::Gold);
    game->Frames(2);
    AudioMgr::Instance()->PlayOneShot(ShotName::Gold);
    // Two frames are about 33 ms, so the first clip still has about 67 ms to play when the second
    // starts.
    EXPECT_EQ(Sounding(), 2u);
    game->Frames(2);
    // Gold has level 5000, so two copies summed peak at 10000 / 32768, about 0.305. A single copy
    // would give only 0.153, which tells real mixing from one sound replacing the other.
    EXPECT_NEAR(loudest, 2 * 5000 / 32768.0f, 1e-4);  // both at once
    game->Frames(10);                                 // each clip lasts 100 ms
    EXPECT_EQ(Sounding(), 0u);
}

TEST_F(Sounds, SoundSettingSilencesButtonsButNotDirectOneShots) {
    SetSound(false);
    auto* audio = AudioMgr::Instance();
    audio->BtnSoun();
    audio->Sound(ShotName::Gold);
    EXPECT_EQ(Sounding(), 0u);
    audio->PlayOneShot(ShotName::Gold);  // coins, ore, countdown ignore the setting
    EXPECT_EQ(Sounding(), 1u);
    SetSound(true);
    audio->BtnSoun();
    audio->Sound(ShotName::Gold);
    // No frame runs between these calls, so nothing has finished: the direct one-shot from before
    // plus the two new sounds make 3.
    EXPECT_EQ(Sounding(), 3u);
}

TEST_F(Sounds, ButtonSoundsAreChosenEvenly) {
    SetSound(true);
    // A fixed seed makes the random choice, and so the counts below, the same on each run.
    platform::SeedRandom(11);
    std::map<const platform::AudioClip*, int> counts;
    for (int i = 0; i < 3000; ++i) {
        AudioMgr::Instance()->BtnSoun();
        // Counting by clip address works because AudioMgr keeps one loaded clip per name in
        // OneShot, and the lookups below compare against those same objects.
        counts[shot().LastClip().get()]++;
    }
    ASSERT_EQ(counts.size(), 3u);
    for (std::string_view name : {ShotName::Btn1, ShotName::Btn2, ShotName::Btn3}) {
        const auto& clip = AudioMgr::Instance()->OneShot.at(std::string(name));
        ASSERT_NE(clip, nullptr);
        // 3000 presses over three clips average 1000 each. The standard deviation of an even
        // choice is about 26, so a margin of 100 leaves room for chance but catches a clip that is
        // favoured.
        EXPECT_NEAR(counts[clip.get()], 1000, 100) << name;
    }
}

TEST_F(Sounds, MissingClipIsLoggedOnceAndPlaysNothing) {
    testing_support::LogCapture log;
    // SetUp writes no file for oreTap, so the load fails. Three attempts but one log entry show
    // that the failure is remembered rather than reported on every play.
    for (int i = 0; i < 3; ++i) AudioMgr::Instance()->PlayOneShot(ShotName::oreTap);
    EXPECT_EQ(Sounding(), 0u);
    EXPECT_EQ(log.Count("Audio/oretap"), 1u);
}

TEST_F(Sounds, GameOverPlaysTheErrorSound) {
    SetSound(true);
    GameLogic::Instance()->SetState(GameState::BlockRun);
    GameLogic::Instance()->GameOver();
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::Died);
    ASSERT_NE(shot().LastClip(), nullptr);
    // The map key is the clip's file name, "error", not the spelling of the constant.
    EXPECT_EQ(shot().LastClip(), AudioMgr::Instance()->OneShot.at("error"));
}

TEST_F(Sounds, BackgroundMusicLoopsAndStops) {
    auto* audio = AudioMgr::Instance();
    auto clip = audio_test::ConstantClip(4410, 3000, 3000);  // 100 ms
    // The clip's name supplies the music id, so "0" makes curId() return 0.
    clip->name = "0";
    audio->PlayBgMusic(clip);
    EXPECT_EQ(audio->curId(), 0);
    EXPECT_EQ(audio->ClipLength(), 100);
    game->Frames(9);  // 150 ms: wrapped once
    EXPECT_TRUE(CommonComs::AudioSour->IsPlaying());
    // Nine frames are 150 ms; less one full pass of the 100 ms clip, the position is 50. Without
    // looping the source would have stopped at the end.
    EXPECT_NEAR(audio->PlayingTime(), 50, 2);
    audio->Pause();
    EXPECT_FALSE(CommonComs::AudioSour->IsPlaying());
    // Music is started again after the pause so that StopAudition has a playing source to stop.
    audio->PlayBgMusic(clip);
    audio->StopAudition();
    EXPECT_FALSE(CommonComs::AudioSour->IsPlaying());
    audio->PlayBgMusic(nullptr);  // logged and ignored
    EXPECT_FALSE(CommonComs::AudioSour->IsPlaying());
}

// The generated one-shot sounds, when the content has been built: every name loads.
TEST(GeneratedSounds, EveryShotNameHasAClip) {
    // Reads the built assets rather than the fixture's clips, so this test sets up its own
    // folders, with the data folder in the system's temp directory.
    const auto root = std::filesystem::path(CADENCE_GEN_DIR) / "assets";
    if (!std::filesystem::exists(root / "Audio")) GTEST_SKIP() << "content not built";
    platform::Folders folders = platform::DefaultFolders();
    folders.data = std::filesystem::temp_directory_path();
    folders.resourceRoots = {root};
    std::string error;
    ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
    for (std::string_view name :
         {ShotName::Btn1, ShotName::Btn2, ShotName::Btn3, ShotName::Eroor, ShotName::Gold, ShotName::overWin,
          ShotName::getGold, ShotName::cutDown1, ShotName::cutDown2, ShotName::oreHappy, ShotName::oreSlider,
          ShotName::oreTap, ShotName::oreget, ShotName::getequip}) {
        auto clip = LoadMgr::Load<platform::AudioClip>("Audio/" + std::string(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->sampleRate, 44100) << name;
        EXPECT_EQ(clip->channels, 2) << name;
        EXPECT_GT(clip->LengthSeconds(), 0.01) << name;
    }
}

// The runner holds one clip, streamed from its file rather than decoded whole: menu music
// kept from before is opened again once the ore screen's music has replaced it.
TEST_F(Sounds, MenuMusicIsStreamedAndOpenedAgainOnceReleased) {
    // The files are named after the ids given to BuiltInMusic below. Both hold the same track, so
    // only ids and clip objects can tell them apart.
    std::filesystem::create_directories(content.Path() / "mp3");
    for (const char* name : {"0.mp3", "1.mp3"}) {
        std::filesystem::copy_file(audio_test::ClickTrack(), content.Path() / "mp3" / name);
    }
    BuiltInMusic menu(0);
    BuiltInMusic ore(1);
    menu.Play();
    // Play returns before the clip is ready; frames have to run until the load completes.
    ASSERT_TRUE(FramesUntil([&] { return menu.Clip() != nullptr; }));
    EXPECT_EQ(AudioMgr::Instance()->curId(), 0);
    auto first = menu.Clip();
    EXPECT_TRUE(first->samples.empty());
    ASSERT_NE(first->stream, nullptr);
    // Twelve seconds of 16-bit stereo at 44100 Hz would take about 2.1 MB, so a limit of 1 MiB
    // rules out a fully decoded clip.
    EXPECT_LT(first->stream->MemoryBytes(), size_t{1} << 20);
    EXPECT_NEAR(first->LengthSeconds(), 12.0, 0.1);
    EXPECT_TRUE(CommonComs::AudioSour->IsPlaying());
    const int before = AudioMgr::Instance()->PlayingTime();
    game->Frames(30);
    // 30 frames are 500 ms of playback; the margin of 40 allows for the position moving in
    // buffer-sized steps.
    EXPECT_NEAR(AudioMgr::Instance()->PlayingTime() - before, 500, 40);
    menu.Play();  // still held: played at once, nothing decoded
    EXPECT_EQ(IEnumeratorMgr::Instance()->localRequest, nullptr);
    ore.Play();
    ASSERT_TRUE(FramesUntil([&] { return ore.Clip() != nullptr; }));
    EXPECT_EQ(menu.Clip(), nullptr);
    bool allowed = false;
    // The condition is asked when the clip is ready, not when Play is called: the load still runs
    // and fills menu.Clip(), but the music is not started, so curId() stays at the ore music's 1.
    menu.Play([&] { return allowed; });
    EXPECT_NE(IEnumeratorMgr::Instance()->localRequest, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return menu.Clip() != nullptr; }));
    EXPECT_NE(menu.Clip(), first);
    EXPECT_EQ(AudioMgr::Instance()->curId(), 1) << "not started: the state said no";
}

}  // namespace
