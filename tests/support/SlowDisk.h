#pragma once
// Holds the writer thread in a job, as a slow disk would, until released (by the test, or by
// a timer thread after a delay, to check that a caller really waits for the disk).

#include <chrono>
#include <future>
#include <thread>

namespace testing_support {

class SlowDisk {
  public:
    SlowDisk();
    // Releases the disk by itself after `delay`, from another thread.
    explicit SlowDisk(std::chrono::milliseconds delay);
    ~SlowDisk();
    SlowDisk(const SlowDisk&) = delete;
    SlowDisk& operator=(const SlowDisk&) = delete;

    void Release();

  private:
    std::promise<void> release_;
    bool released_ = false;
    std::thread timer_;
};

}  // namespace testing_support
