// The frame spine's hot paths: one scheduler tick and one message delivery.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "frame/MessageCtrl.h"
#include "frame/TimeMgr.h"
#include "platform/core/Clock.h"

namespace {

// Times two hot paths in isolation. The scheduler case registers 100 callbacks, 25 Float and 75
// Share, then moves the frame clock on by 16 ms before each tick. The message case resets the
// message hub, registers ten listeners for id 28 and sends that id once per iteration.
void BM_SchedulerTick100(benchmark::State& state) {
    platform::ResetFrameClock();
    Utils::Time::TimeMgr mgr;
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i) {
        mgr.AddEvent(i % 4 == 0 ? Utils::Time::TimeState::Float : Utils::Time::TimeState::Share,
                     [&sink](int, float t) { sink += t; });
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 0.016;
        platform::AdvanceFrameClock(now);
        mgr.Tick();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SchedulerTick100);

class BenchListener : public IEventLister {
  public:
    std::span<const uint16_t> msgIds() const override { return ids; }
    void ProcessEvent(const MessageBody& m) override { count += m.msgId; }
    std::array<uint16_t, 1> ids{28};
    long count = 0;
};

void BM_MessageTo10Listeners(benchmark::State& state) {
    // The vector is sized once, so the addresses registered below stay put, and each listener is
    // unregistered before the vector goes.
    MessageCtrl::ResetInstance();
    std::vector<BenchListener> listeners(10);
    for (auto& l : listeners) l.RegistEventListen(&l);
    for (auto _ : state) MessageSend::Send(28);
    benchmark::DoNotOptimize(listeners[9].count);
    for (auto& l : listeners) l.UnRegistEventListen(&l);
}
BENCHMARK(BM_MessageTo10Listeners);

}  // namespace
