#include <emscripten.h>

#include <chrono>

#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioWorkers.h"
#include "platform/core/FrameHooks.h"

// A page without threads: the pool's jobs and the streams' top-ups run on the main thread,
// between frames, from a background frame hook. Each frame runs queued jobs for a few
// milliseconds at most, then tops every stream up, so a long decode never costs a frame.
namespace platform {
namespace {

constexpr auto kJobBudget = std::chrono::milliseconds(4);

// The built-in music comes in a package of its own after the first download; a job that
// opened a song before it has arrived would find no file.
// clang-format off
EM_JS(int, cadence_audio_held, (), {
    return Module['cadenceAudioHeld'] && Module['cadenceAudioHeld']() ? 1 : 0;
});
// clang-format on

}  // namespace

AudioWorkers::~AudioWorkers() { Stop(); }

void AudioWorkers::Post(std::function<void()> job) {
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // The hook stands in for the threads; it starts on first use, as they would.
    if (threads_.empty()) {
        threads_.emplace_back();
        AddFrameHook(FramePhase::Background, [this] { Run(); });
    }
}

void AudioWorkers::Watch(std::weak_ptr<AudioStream> stream) {
    if (stopping_) return;
    streams_.push_back(std::move(stream));
    if (threads_.empty()) {
        threads_.emplace_back();
        AddFrameHook(FramePhase::Background, [this] { Run(); });
    }
}

bool AudioWorkers::Stopping() const { return stopping_; }

void AudioWorkers::Stop() {
    stopping_ = true;
    jobs_.clear();
    streams_.clear();
}

size_t AudioWorkers::Threads() const { return 0; }

void AudioWorkers::Run() {
    const auto start = std::chrono::steady_clock::now();
    const bool held = !jobs_.empty() && cadence_audio_held() != 0;
    while (!held && !stopping_ && !jobs_.empty() && std::chrono::steady_clock::now() - start < kJobBudget) {
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        job();
    }
    std::erase_if(streams_, [](const std::weak_ptr<AudioStream>& s) { return s.expired(); });
    const std::vector<std::weak_ptr<AudioStream>> streams = streams_;
    for (const auto& weak : streams) {
        if (auto stream = weak.lock()) stream->Fill();
    }
}

AudioWorkers& SharedAudioWorkers() {
    static AudioWorkers workers;
    return workers;
}

}  // namespace platform
