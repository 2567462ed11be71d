#pragma once
// The audio's background threads: a small pool that decodes clips whole and keeps streamed
// songs topped up. Jobs are cancelled through their own flags; the threads are joined when
// the pool goes at exit, never left running past it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class AudioStream;

class AudioWorkers {
  public:
    static constexpr int kThreads = 2;

    AudioWorkers() = default;
    ~AudioWorkers();
    AudioWorkers(const AudioWorkers&) = delete;
    AudioWorkers& operator=(const AudioWorkers&) = delete;

    // Runs `job` on a worker. After Stop, jobs are dropped.
    void Post(std::function<void()> job);
    // Keeps `stream` decoded ahead for as long as it lives.
    void Watch(std::weak_ptr<AudioStream> stream);
    // Looks at the streams now rather than at the next poll (a seek wants new blocks soon).
    void Wake() { wake_.notify_all(); }
    // True once Stop began: long jobs check it to end early.
    bool Stopping() const;
    // Finishes the job in hand on each thread and joins them; queued jobs are dropped.
    void Stop();
    size_t Threads() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::weak_ptr<AudioStream>> streams_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// The pool the audio code shares; made on first use, joined at exit.
AudioWorkers& SharedAudioWorkers();

}  // namespace platform
