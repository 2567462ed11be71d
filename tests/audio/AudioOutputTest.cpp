#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/MusicPlayer.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

// A sound card that is not there.
class MissingCard final : public platform::AudioDriver {
  public:
    const char* Name() const override { return "missing"; }
    // Returning false is what triggers the fallback. The reason is written without a null check,
    // so the caller must pass a valid string.
    bool Open(platform::Mixer&, std::string* error) override {
        *error = "no such device";
        return false;
    }
    void Close() override {}
    double HeardFrame() override { return 0.0; }
};

class AudioOutput : public audio_test::AudioGame {};

// Without a sound card the silent output takes over: the song's clock runs with the frames,
// unheard, and the failure is logged with its reason.
TEST_F(AudioOutput, NoSoundCardFallsBackToTheSilentFrameClock) {
    // The capture must exist before InitAudio, because the failure is logged during that call.
    testing_support::LogCapture log;
    platform::InitAudio(std::make_unique<MissingCard>());
    EXPECT_STREQ(platform::AudioDriverName(), "silent");
    EXPECT_TRUE(platform::AudioHeadless());
    EXPECT_TRUE(log.Contains("no such device"));
    bool tapped = false;
    platform::SetHeadlessAudioTap([&](const float*, int) { tapped = true; });
    CacheSong(2230);
    bool ready = false;
    // Loading finishes later through the callback, so frames have to run until ready is set before
    // the song is played.
    const int handle = platform::LoadMusic(
        "mp3/2230.mp3", platform::MusicRoot::Data, [&](int) { ready = true; }, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ready; }));
    platform::PlayMusic(handle);
    game->Frames(60);
    // 60 frames of 1000/60 ms make 1000 ms; the tolerance of 20 ms is slightly more than one
    // frame.
    EXPECT_NEAR(platform::MusicPositionMs(handle), 1000, 20);
    EXPECT_FALSE(tapped) << "the silent output is not the headless one";
}

}  // namespace

namespace {

// The sound card is reached only through the SDL backend: no other engine or game source
// includes SDL.
TEST(AudioOutputSources, OnlyTheSdlBackendIncludesSdl) {
    namespace fs = std::filesystem;
    const fs::path root(CADENCE_SOURCE_DIR);
    const fs::path backend = root / "platform" / "backend" / "sdl";
    std::vector<std::string> offenders;
    size_t files = 0;
    for (const char* dir : {"platform", "app", "frame", "config", "save", "music", "gameplay", "ui"}) {
        if (!fs::exists(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            // The SDL backend's own folder, with its web variant below it.
            const fs::path within = path.lexically_relative(backend);
            if (!within.empty() && *within.begin() != "..") continue;
            ++files;
            std::ifstream in(path);
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("#include", 0) == 0 && line.find("SDL") != std::string::npos) {
                    offenders.push_back(fs::relative(path, root).string() + ": " + line);
                }
            }
        }
    }
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
