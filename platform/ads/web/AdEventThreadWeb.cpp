#include <algorithm>
#include <map>

#include "platform/ads/AdEventThread.h"
#include "platform/core/FrameHooks.h"

// A page without threads: the service's calls run on the main thread, from a background
// frame hook, once they are due; Flush runs the due ones at once.
namespace platform {
namespace {

std::map<const AdEventThread*, int>& Hooks() {
    static std::map<const AdEventThread*, int> hooks;
    return hooks;
}

}  // namespace

AdEventThread::AdEventThread(Clock clock) : clock_(clock) {
    Hooks()[this] = AddFrameHook(FramePhase::Background, [this] { Run(); });
}

AdEventThread::~AdEventThread() {
    stop_ = true;
    auto it = Hooks().find(this);
    if (it != Hooks().end()) {
        RemoveFrameHook(it->second);
        Hooks().erase(it);
    }
}

double AdEventThread::NowLocked() const {
    if (clock_ == Clock::Game) return gameMs_;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

double AdEventThread::Now() const { return NowLocked(); }

void AdEventThread::Post(double dueMs, std::function<void()> call) {
    if (!call) return;
    queue_.emplace(std::make_pair(dueMs, posted_++), std::move(call));
}

void AdEventThread::AdvanceTo(double ms) { gameMs_ = std::max(gameMs_, ms); }

void AdEventThread::Flush() {
    if (!running_) Run();
}

size_t AdEventThread::Pending() const { return queue_.size() + (running_ ? 1 : 0); }

void AdEventThread::Run() {
    // A call made here may post another: it runs in this pass when it is already due.
    while (!stop_ && !queue_.empty() && queue_.begin()->first.first <= NowLocked()) {
        auto node = queue_.extract(queue_.begin());
        running_ = true;
        node.mapped()();
        running_ = false;
    }
}

}  // namespace platform
