// Audio: decoding a 3-minute song, mixing a second of a song with 8 one-shots, and the run
// clock's error against the heard position over a simulated 3-minute song.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/DeviceClock.h"
#include "platform/audio/Mixer.h"

namespace {

// 15 copies of the 12-second click track without their tag frames: a plain 3-minute stream.
std::filesystem::path ThreeMinuteMp3() {
    static std::filesystem::path file = [] {
        std::ifstream in(std::filesystem::path(CADENCE_SOURCE_DIR) / "tests/data/audio/click_track.mp3",
                         std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t tagFrame = 208;  // 64 kbit/s at 44100 Hz
        auto path = std::filesystem::temp_directory_path() / "cadence-bench-3min.mp3";
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 15 && bytes.size() > tagFrame; ++i)
            out.write(bytes.data() + tagFrame, bytes.size() - tagFrame);
        return path;
    }();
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
// game reads the clock every frame (16.7 ms ± 2 ms) for 180 s.
void BM_RunClockAgainstHeardPosition(benchmark::State& state) {
    double worst = 0.0, rms = 0.0, jitter = 0.0, drift = 0.0;
    for (auto _ : state) {
        platform::DeviceClock clock(44100, 512);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> late(0.0, 0.003);
        std::uniform_real_distribution<double> frameJitter(-0.002, 0.002);
        const double cardRate = 44100.0 * (1.0 + 1e-4);
        const double start = 1.0;
        auto truth = [&](double t) { return std::max(0.0, (t - start) * cardRate - 512); };
        int64_t handed = 0;
        double nextCallback = start;
        double callAt = start + late(random);
        double read = start;
        double sum2 = 0.0, stepErr2 = 0.0, lastClock = 0.0, lastTruth = 0.0, lastRead = start;
        int n = 0;
        worst = 0.0;
        while (read < start + 180.0) {
            if (callAt <= read) {
                clock.OnCallback(handed, 512, callAt);
                handed += 512;
                nextCallback += 512 / cardRate;
                callAt = std::max(callAt, nextCallback + late(random));
                continue;
            }
            double heard = clock.HeardFrame(read);
            double t = truth(read);
            if (read > start + 0.1) {
                double err = (heard - t) * 1000.0 / 44100.0;
                worst = std::max(worst, std::abs(err));
                sum2 += err * err;
                double step = (heard - lastClock) - (t - lastTruth);  // advance vs the true advance
                stepErr2 += step * step;
                drift = err;
                ++n;
            }
            lastClock = heard;
            lastTruth = t;
            lastRead = read;
            read += 1.0 / 60.0 + frameJitter(random);
        }
        rms = std::sqrt(sum2 / std::max(1, n));
        jitter = std::sqrt(stepErr2 / std::max(1, n)) * 1000.0 / 44100.0;
        benchmark::DoNotOptimize(lastRead);
    }
    state.counters["worst_ms"] = worst;
    state.counters["rms_ms"] = rms;
    state.counters["jitter_ms"] = jitter;
    state.counters["end_error_ms"] = drift;
}
BENCHMARK(BM_RunClockAgainstHeardPosition)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
