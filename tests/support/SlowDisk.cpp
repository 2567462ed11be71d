/*
 * Queues a write job that blocks on a future, so the jobs behind it wait until the promise is set.
 */
#include "tests/support/SlowDisk.h"

#include "platform/store/DiskWriter.h"

namespace testing_support {

SlowDisk::SlowDisk() {
    std::shared_future<void> released = release_.get_future().share();
    platform::QueueWrite([released] { released.wait(); });
}

SlowDisk::SlowDisk(std::chrono::milliseconds delay) : SlowDisk() {
    // Marked released up front, so that only the timer sets the promise; a second set_value would
    // throw.
    released_ = true;
    timer_ = std::thread([this, delay] {
        std::this_thread::sleep_for(delay);
        release_.set_value();
    });
}

SlowDisk::~SlowDisk() {
    Release();
    if (timer_.joinable()) timer_.join();
}

void SlowDisk::Release() {
    if (!released_) release_.set_value();
    released_ = true;
}

}  // namespace testing_support
