#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/Log.h"

namespace {

// A sink that a background thread is still running when the test removes it: removal waits
// for that call to finish, and nothing reaches the sink afterwards.
TEST(LogSink, RemovalWaitsForACallInFlightAndEndsTheCalls) {
    platform::SetLogEnabled(false);
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    std::atomic<int> calls{0};
    const int id = platform::AddLogSink([&](platform::LogLevel, std::string_view, std::string_view text) {
        ++calls;
        if (text != "slow") return;
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    });
    std::thread writer([] { platform::LogInfo("test", "slow"); });
    while (!entered) std::this_thread::yield();

    platform::RemoveLogSink(id);

    EXPECT_TRUE(finished);
    const int seen = calls;
    std::thread later([] { platform::LogInfo("test", "after"); });
    later.join();
    writer.join();
    EXPECT_EQ(calls, seen);
    platform::SetLogEnabled(true);
}

// A sink may log from inside itself without locking the log up.
TEST(LogSink, ASinkThatLogsDoesNotDeadlock) {
    platform::SetLogEnabled(false);
    int depth = 0;
    int calls = 0;
    const int id = platform::AddLogSink([&](platform::LogLevel, std::string_view, std::string_view) {
        ++calls;
        if (depth++ == 0) platform::LogInfo("test", "from the sink");
        --depth;
    });
    platform::LogInfo("test", "outer");
    platform::RemoveLogSink(id);
    EXPECT_EQ(calls, 2);
    platform::SetLogEnabled(true);
}

}  // namespace
