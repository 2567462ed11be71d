#include "platform/audio/AudioWorkers.h"

#include <chrono>

#include "platform/audio/AudioStream.h"

namespace platform {
namespace {

// How often a worker looks at the streams when no job wakes it: far inside the ring's seconds.
constexpr auto kStreamPoll = std::chrono::milliseconds(5);

}  // namespace

AudioWorkers::~AudioWorkers() { Stop(); }

void AudioWorkers::Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
    // Threads start on first use, so a program that never decodes runs none.
    if (threads_.empty()) {
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
}

void AudioWorkers::Watch(std::weak_ptr<AudioStream> stream) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    streams_.push_back(std::move(stream));
}

bool AudioWorkers::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void AudioWorkers::Stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        streams_.clear();
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : threads) t.join();
}

size_t AudioWorkers::Threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void AudioWorkers::Run() {
    std::unique_lock lock(mutex_);
    std::vector<std::weak_ptr<AudioStream>> streams;
    while (!stopping_) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;  // what it captured goes here, not under the lock
            lock.lock();
            continue;
        }
        std::erase_if(streams_, [](const std::weak_ptr<AudioStream>& s) { return s.expired(); });
        streams = streams_;
        lock.unlock();
        for (const auto& weak : streams) {
            if (auto stream = weak.lock()) stream->Fill();
        }
        streams.clear();
        lock.lock();
        if (stopping_ || !jobs_.empty()) continue;
        wake_.wait_for(lock, kStreamPoll);
    }
}

AudioWorkers& SharedAudioWorkers() {
    static AudioWorkers workers;
    return workers;
}

}  // namespace platform
