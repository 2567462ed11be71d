#pragma once
// Shared pieces of the audio tests: clips and WAV files made on the spot, and a booted game
// whose sound is clocked by its frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "music/AudioMgr.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/Paths.h"
#include "save/AppSetDataCtrl.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestSupport.h"

namespace audio_test {

inline std::shared_ptr<platform::AudioClip> ConstantClip(int frames, int16_t left, int16_t right,
                                                         int rate = 44100) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->sampleRate = rate;
    clip->channels = 2;
    for (int i = 0; i < frames; ++i) {
        clip->samples.push_back(left);
        clip->samples.push_back(right);
    }
    return clip;
}

// Frame i holds the value i (both channels), to read positions back from the output.
inline std::shared_ptr<platform::AudioClip> RampClip(int frames) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->channels = 2;
    for (int i = 0; i < frames; ++i) {
        clip->samples.push_back(static_cast<int16_t>(i));
        clip->samples.push_back(static_cast<int16_t>(i));
    }
    return clip;
}

inline void WriteWav(const std::filesystem::path& file, int frames, int16_t value) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 4;
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames * 2; ++i) u16(static_cast<uint16_t>(value));
}

inline std::filesystem::path ClickTrack() {
    return std::filesystem::path(CADENCE_TEST_DATA) / "audio" / "click_track.mp3";
}

// `copies` click tracks back to back without their tag frames: one plain stream of
// 12 s × copies with a click every 500 ms from 250 ms.
inline void WriteLongClickTrack(const std::filesystem::path& file, int copies) {
    std::ifstream in(ClickTrack(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t tagFrame = 208;  // 64 kbit/s at 44100 Hz
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < copies && bytes.size() > tagFrame; ++i)
        out.write(bytes.data() + tagFrame, static_cast<std::streamsize>(bytes.size() - tagFrame));
}

// A booted game on the frame-clocked device, with its own content folder and resource root
// so that tests can place songs and clips.
class AudioGame : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<testing_support::BootedGame>(1000.0 / 60.0);
        platform::Folders folders;
        folders.data = game->DataFolder();
        folders.content = content.Path();
        folders.resourceRoots = {resources.Path()};
        std::string error;
        ASSERT_TRUE(platform::InitFolders(folders, &error)) << error;
        platform::InitAudio(platform::CreateFrameClockedAudioDriver());
        // The boot opened the main menu, whose music and first page's sounds would play over
        // what these tests hear.
        IEnumeratorMgr::Instance()->SetLocalState();
        if (CommonComs::AudioSour) CommonComs::AudioSour->Stop();
        if (CommonComs::AudioShot) CommonComs::AudioShot->StopAll();
        AppSetDataCtrl::ResetInstance();
        AudioMgr::ResetInstance();
        NativeAudioMgr::ResetInstance();  // registers its fade with this boot's scheduler
    }
    void TearDown() override {
        platform::SetHeadlessAudioTap(nullptr);
        game.reset();
        platform::ShutdownAudio();
    }

    // The click track as a cached download of `songId`.
    void CacheSong(int songId) {
        auto dir = game->DataFolder() / "mp3";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(ClickTrack(), dir / (std::to_string(songId) + ".mp3"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Runs frames until `done` or the limit; false when the limit was reached. Decoding runs
    // in the background in real time, so each frame also gives it a moment.
    template <typename F>
    bool FramesUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            game->Frames(1);
        }
        return done();
    }

    testing_support::TempDir content;
    testing_support::TempDir resources;
    std::unique_ptr<testing_support::BootedGame> game;
};

}  // namespace audio_test
