#include "platform/ads/AdEventThread.h"

#include <algorithm>

namespace platform {

AdEventThread::AdEventThread(Clock clock) : clock_(clock), worker_([this] { Run(); }) {}

AdEventThread::~AdEventThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

double AdEventThread::NowLocked() const {
    if (clock_ == Clock::Game) return gameMs_;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

double AdEventThread::Now() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

void AdEventThread::Post(double dueMs, std::function<void()> call) {
    if (!call) return;
    {
        std::lock_guard lock(mutex_);
        queue_.emplace(std::make_pair(dueMs, posted_++), std::move(call));
    }
    wake_.notify_all();
}

void AdEventThread::AdvanceTo(double ms) {
    {
        std::lock_guard lock(mutex_);
        gameMs_ = std::max(gameMs_, ms);
    }
    wake_.notify_all();
}

void AdEventThread::Flush() {
    if (OnThread()) return;
    std::unique_lock lock(mutex_);
    const double now = NowLocked();
    idle_.wait(lock,
               [&] { return stop_ || (!running_ && (queue_.empty() || queue_.begin()->first.first > now)); });
}

size_t AdEventThread::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

void AdEventThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!queue_.empty() && queue_.begin()->first.first <= NowLocked()) {
            auto node = queue_.extract(queue_.begin());
            running_ = true;
            lock.unlock();
            node.mapped()();
            lock.lock();
            running_ = false;
            continue;
        }
        idle_.notify_all();
        if (queue_.empty() || clock_ == Clock::Game) {
            wake_.wait(lock);
        } else {
            const auto due =
                start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double, std::milli>(queue_.begin()->first.first));
            wake_.wait_until(lock, due);
        }
    }
    idle_.notify_all();
}

}  // namespace platform
