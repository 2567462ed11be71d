// Audio: decoding a 3-minute song whole, opening a streamed song until it sounds, mixing a
// second of a song with 8 one-shots, and the run clock's error against the heard position
// over a simulated 3-minute song.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include <malloc.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioWorkers.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/audio/DeviceClock.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SongClock.h"
#include "tests/support/BuildPaths.h"

namespace {

// Copies of the 12-second click track without their tag frames: one plain stream.
std::filesystem::path ClickTrackCopies(int copies) {
    std::ifstream in(std::filesystem::path(CADENCE_SOURCE_DIR) / "tests/data/audio/click_track.mp3",
                     std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t tagFrame = 208;  // 64 kbit/s at 44100 Hz
    auto path =
        std::filesystem::temp_directory_path() / ("cadence-bench-" + std::to_string(copies) + "x12s.mp3");
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < copies && bytes.size() > tagFrame; ++i)
        out.write(bytes.data() + tagFrame, static_cast<std::streamsize>(bytes.size() - tagFrame));
    return path;
}

// 15 copies: a plain 3-minute stream.
std::filesystem::path ThreeMinuteMp3() {
    static std::filesystem::path file = ClickTrackCopies(15);
    return file;
}

void BM_DecodeMp3ThreeMinutes(benchmark::State& state) {
    auto file = ThreeMinuteMp3();
    double seconds = 0.0;
    for (auto _ : state) {
        std::string error;
        auto clip = platform::DecodeMp3(file, &error);
        if (!clip) {
            state.SkipWithError(error.c_str());
            return;
        }
        seconds = clip->LengthSeconds();
        benchmark::DoNotOptimize(clip->samples.data());
    }
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_DecodeMp3ThreeMinutes)->Unit(benchmark::kMillisecond);

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// From the request to the first mixed buffer with the song in it: the worker opens and
// indexes the file and decodes the first blocks, then the mixer plays them. The frame thread
// sees the song ready in its next frame, which adds up to one frame to the wait. The song's
// memory is its ring and decoder, the same for any length.
void BM_StreamedSongToFirstSound(benchmark::State& state) {
    const auto file = ClickTrackCopies(static_cast<int>(state.range(0)));
    platform::AudioWorkers& workers = platform::SharedAudioWorkers();
    double seconds = 0.0, memory = 0.0, heap = 0.0;
    std::vector<float> block(size_t{512} * 2);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto stream = std::make_shared<platform::AudioStream>(file);
        workers.Post([stream, &workers] {
            stream->Open();
            workers.Watch(stream);
        });
        while (stream->Status() == platform::AudioStream::State::Opening) std::this_thread::yield();
        if (stream->Status() != platform::AudioStream::State::Ready) {
            state.SkipWithError(stream->Error().c_str());
            return;
        }
        platform::Mixer mixer;
        const auto voice = mixer.CreateVoice();
        mixer.SetStream(voice, stream);
        mixer.Play(voice);
        mixer.Mix(block.data(), 512);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        if (mixer.MixedFrame(voice) != 512) {
            state.SkipWithError("the first buffer was silent");
            return;
        }
        seconds = static_cast<double>(stream->Frames()) / stream->Rate();
        memory = static_cast<double>(stream->MemoryBytes()) / (1024.0 * 1024.0);
        mixer.ReleaseVoice(voice);
        stream->Cancel();
    }
    {
        // The whole heap of a song (ring, decoder, its frame index), opened on this thread so
        // that it lands in the arena mallinfo2 reports.
        const size_t before = HeapInUse();
        auto stream = std::make_shared<platform::AudioStream>(file);
        stream->Open();
        while (stream->Fill(true)) {
        }
        heap = static_cast<double>(HeapInUse() - before) / (1024.0 * 1024.0);
    }
    state.counters["audio_s"] = seconds;
    state.counters["stream_MiB"] = memory;
    state.counters["heap_MiB"] = heap;
}
BENCHMARK(BM_StreamedSongToFirstSound)->Arg(15)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

std::shared_ptr<platform::AudioClip> Noise(double seconds, unsigned seed) {
    auto clip = std::make_shared<platform::AudioClip>();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-8000, 8000);
    clip->samples.resize(static_cast<size_t>(seconds * 44100) * 2);
    for (auto& s : clip->samples) s = static_cast<int16_t>(sample(random));
    return clip;
}

// One second of output in device-sized blocks: a song and 8 overlapping one-shots.
void BM_MixOneSecondSongAndEightOneShots(benchmark::State& state) {
    platform::Mixer mixer;
    auto song = mixer.CreateVoice();
    mixer.SetClip(song, Noise(180.0, 1));
    mixer.Play(song);
    auto shot = Noise(1.5, 2);
    std::vector<float> block(512 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) mixer.PlayOneShot(shot, 0.5f);
        for (int done = 0; done < 44100; done += 512) mixer.Mix(block.data(), std::min(512, 44100 - done));
        benchmark::DoNotOptimize(block.data());
        state.PauseTiming();
        mixer.Reap();
        if (mixer.MixedFrame(song) > 170 * 44100) mixer.Seek(song, 0);
        state.ResumeTiming();
    }
    state.counters["voices"] = 9;
}
BENCHMARK(BM_MixOneSecondSongAndEightOneShots)->Unit(benchmark::kMicrosecond);

// A card whose crystal runs 100 ppm fast, callbacks up to 3 ms late, 512-frame buffers; the
// game reads the run clock every frame (16.7 ms ± 2 ms) for 180 s. The reading goes through
// the whole chain: the device clock, the voice's record in the mixer, the offset (0), the
// forward clamp and the once-per-frame sample.
void BM_RunClockAgainstHeardPosition(benchmark::State& state) {
    double worst = 0.0, rms = 0.0, jitter = 0.0, drift = 0.0;
    static const auto silence = [] {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->samples.resize(size_t{182} * 44100 * 2);
        return clip;
    }();
    std::vector<float> block(size_t{512} * 2);
    for (auto _ : state) {
        platform::DeviceClock device(44100, 512);
        platform::Mixer mixer;
        const auto voice = mixer.CreateVoice();
        mixer.SetClip(voice, silence);
        mixer.Play(voice);
        double read = 0.0;
        uint64_t frame = 0;
        auto heard = std::make_unique<platform::VoiceClock>(mixer, voice, 44100,
                                                            [&] { return device.HeardFrame(read); });
        platform::FrameSampledClock clock(std::make_unique<platform::ForwardClock>(
                                              std::make_unique<platform::OffsetClock>(std::move(heard), 0.0)),
                                          [&] { return frame; });
        std::mt19937 random(5);
        std::uniform_real_distribution<double> late(0.0, 0.003);
        std::uniform_real_distribution<double> frameJitter(-0.002, 0.002);
        const double cardRate = 44100.0 * (1.0 + 1e-4);
        const double start = 1.0;
        auto truth = [&](double t) { return std::max(0.0, (t - start) * cardRate - 512) * 1000.0 / 44100.0; };
        double nextCallback = start;
        double callAt = start + late(random);
        read = start;
        double sum2 = 0.0, stepErr2 = 0.0, lastClock = 0.0, lastTruth = 0.0;
        int n = 0;
        worst = 0.0;
        while (read < start + 180.0) {
            if (callAt <= read) {
                device.OnCallback(mixer.DeviceFrames(), 512, callAt);
                mixer.Mix(block.data(), 512);
                nextCallback += 512 / cardRate;
                callAt = std::max(callAt, nextCallback + late(random));
                continue;
            }
            ++frame;
            const double now = clock.NowMs();
            const double t = truth(read);
            if (read > start + 0.1) {
                const double err = now - t;
                worst = std::max(worst, std::abs(err));
                sum2 += err * err;
                const double step = (now - lastClock) - (t - lastTruth);  // advance vs the true advance
                stepErr2 += step * step;
                drift = err;
                ++n;
            }
            lastClock = now;
            lastTruth = t;
            read += 1.0 / 60.0 + frameJitter(random);
        }
        rms = std::sqrt(sum2 / std::max(1, n));
        jitter = std::sqrt(stepErr2 / std::max(1, n));
        benchmark::DoNotOptimize(lastClock);
    }
    state.counters["worst_ms"] = worst;
    state.counters["rms_ms"] = rms;
    state.counters["jitter_ms"] = jitter;
    state.counters["end_error_ms"] = drift;
}
BENCHMARK(BM_RunClockAgainstHeardPosition)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
