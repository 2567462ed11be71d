/*
 * Checks the two ways background decoding ends early: stopping the worker threads and cancelling
 * one decode. Atomics hold the workers at known points, so the checks don't depend on which thread
 * runs first.
 */
#include "platform/audio/AudioWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/ClipDecoder.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using namespace std::chrono_literals;

// Stopping finishes the job in hand, drops the queued ones and joins: nothing runs after.
TEST(AudioWorkers, StopJoinsTheThreadsAndDropsWhatIsQueued) {
    platform::AudioWorkers workers;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<bool> release{false};
    // One blocking job per thread keeps the whole pool busy. The jobs capture locals by reference,
    // so Stop must join them before the test returns.
    for (int i = 0; i < platform::AudioWorkers::kThreads; ++i) {
        workers.Post([&] {
            ++started;
            while (!release.load()) std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(20ms);
            ++finished;
        });
    }
    std::atomic<int> queued{0};
    for (int i = 0; i < 5; ++i) workers.Post([&] { ++queued; });
    while (started.load() < platform::AudioWorkers::kThreads) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(workers.Threads(), static_cast<size_t>(platform::AudioWorkers::kThreads));
    release.store(true);
    workers.Stop();
    EXPECT_EQ(finished.load(), platform::AudioWorkers::kThreads) << "Stop returned before its jobs ended";
    EXPECT_EQ(queued.load(), 0);
    EXPECT_EQ(workers.Threads(), 0u);
    // A job posted after Stop must be dropped, neither run nor allowed to start a new thread.
    workers.Post([&] { ++queued; });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(queued.load(), 0);
}

// A cancelled decode stops at its next block instead of decoding the whole song.
TEST(AudioWorkers, CancelledDecodeStopsAtItsNextBlock) {
    testing_support::TempDir dir;
    const auto file = dir.Path() / "long.mp3";
    audio_test::WriteLongClickTrack(file, 15);
    int asked = 0;
    std::string error;
    // The first three questions answer false and the fourth true. A final count of 4 shows that
    // the decoder doesn't ask again after being told to stop.
    auto clip = platform::DecodeMp3(file, &error, [&] { return ++asked > 3; });
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(error, "cancelled");
    EXPECT_EQ(asked, 4);

    auto whole = platform::DecodeMp3(file, &error, [] { return false; });
    ASSERT_NE(whole, nullptr);
    // 15 copies of slightly over 12 seconds each give about 180.6 seconds.
    EXPECT_NEAR(whole->LengthSeconds(), 180.6, 0.1);

    // Cancelled through its request: never reported done.
    auto request = platform::DecodeMp3Async(file);
    request->Cancel();
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(request->isDone());
}

}  // namespace
