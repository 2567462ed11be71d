// The block stream's frame as a dense song makes it: about 300 live blocks placed from the
// song clock of a playing song (the frame-clocked device, pumped outside the measurement),
// one block laid and one missed every frame, and one struck every fourth.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/CommonComs.h"
#include "frame/PoolMgr.h"
#include "gameplay/BlockBase.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/Paths.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "tests/support/BuildPaths.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kSongId = 9101;

// A song of 36 s (three click tracks back to back) in a data folder of its own.
std::filesystem::path SongFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "cadence-bench-blockclock";
        std::filesystem::create_directories(d / "mp3");
        std::ifstream in(std::filesystem::path(CADENCE_SOURCE_DIR) / "tests/data/audio/click_track.mp3",
                         std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(d / "mp3" / (std::to_string(kSongId) + ".mp3"), std::ios::binary);
        constexpr size_t kTagFrame = 208;
        for (int i = 0; i < 3 && bytes.size() > kTagFrame; ++i)
            out.write(bytes.data() + kTagFrame, static_cast<std::streamsize>(bytes.size() - kTagFrame));
        return d;
    }();
    return dir;
}

void BM_BlockStreamStepLayingStrikingMissing(benchmark::State& state) {
    platform::Folders folders = platform::DefaultFolders();
    folders.data = SongFolder();
    std::string error;
    if (!platform::InitFolders(folders, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::InitAudio(platform::CreateFrameClockedAudioDriver(false));
    auto& graph = platform::SceneGraph::Instance();
    graph.Clear();
    CommonComs::MainObj = graph.CreateRoot("MainScript");
    BlockLogic* stream = BlockLogic::Instance();
    // About one entry a frame (a 32nd of a beat at 110 bpm is 17 ms): the stream lays one
    // nearly every frame.
    stream->mains.assign(20000, Main{ChaptersType::Cl, 1, ChapterEffectType::C1});
    // A rest of five seconds first: the blocks that follow are laid five seconds ahead.
    stream->mains[0] = Main{ChaptersType::Empty, 293, ChapterEffectType::None};
    stream->SetcurBpm(110.0f);
    stream->SetbpmScale(1.0f);
    stream->startBockSpeed = stream->m_heightScale() * 110.0f / 60.0f;
    stream->internalValue = 2.0f;
    stream->End = false;
    stream->audioLenth = 1 << 30;
    GameRunData::Instance()->health = 1 << 30;
    NativeAudioMgr* audio = NativeAudioMgr::Instance();
    audio->SongID = kSongId;
    audio->DownLoadSuccess(kSongId);
    double now = platform::GameTime();
    for (int i = 0; i < 2000 && !platform::MusicLoaded(audio->MusicID()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        platform::PollMusicLoads();
    }
    if (!platform::MusicLoaded(audio->MusicID())) {
        state.SkipWithError("the song did not load");
        return;
    }
    GameLogic::Instance()->SetState(GameState::BlockRun);
    audio->Play();
    auto frame = [&] {
        now += kFrameSeconds;
        platform::AdvanceFrameClock(now);
        platform::PumpHeadlessAudio(now);
        platform::AudioMixer().Reap();
    };
    // Five seconds fill the track: 300 live blocks.
    // The chart is endless: its last block is never laid (the stream learns where a chart's
    // last block is when it prepares a song, which this bare stream never did).
    for (int i = 0; i < 300; ++i) {
        frame();
        stream->End = false;
        stream->_Update(0, static_cast<float>(kFrameSeconds * 1000.0));
    }
    size_t live = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame();
        stream->End = false;
        state.ResumeTiming();
        stream->_Update(0, static_cast<float>(kFrameSeconds * 1000.0));
        if (++frames % 4 == 0) {
            // The player strikes the oldest block still on the track.
            for (BlockBase* block : stream->Blocks()) {
                if (block->IsActive() && !block->isMiss) {
                    stream->SignRemoveBlock(block);
                    break;
                }
            }
        }
        live += stream->Blocks().size();
    }
    state.counters["live_blocks"] = static_cast<double>(live) / static_cast<double>(frames);
    state.counters["missed"] = static_cast<double>(stream->missCount);
    state.counters["laid"] = static_cast<double>(stream->createBlockCount);
    platform::ReleaseAllMusic();
    NativeAudioMgr::ResetInstance();
    PlayerLogic::ResetInstance();
    GoldLogic::ResetInstance();
    BlockLogic::ResetInstance();
    PoolMgr::ResetInstance();
    GameLogic::ResetInstance();
    GameRunData::ResetInstance();
    graph.Clear();
    CommonComs::Clear();
    platform::ShutdownAudio();
}
// Six seconds of song after the five that fill the track.
BENCHMARK(BM_BlockStreamStepLayingStrikingMissing)->Iterations(360);

}  // namespace
