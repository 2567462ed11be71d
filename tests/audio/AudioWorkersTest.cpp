/*
 * Checks the background decoding of songs at two levels: the thread pool that runs jobs, and the
 * MP3 decoder that can be cancelled or asked for an excerpt. The pool test holds its jobs on an
 * atomic flag, so that what is running and what is queued is known when the pool stops. The
 * decoder tests compare against a full decode of the same file, and the asynchronous forms are
 * watched through their request object.
 */
#include "platform/audio/AudioWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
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
    // One blocking job for each thread keeps the whole pool busy, so the five jobs posted below
    // can only wait in the queue.
    for (int i = 0; i < platform::AudioWorkers::kThreads; ++i) {
        workers.Post([&] {
            ++started;
            while (!release.load()) std::this_thread::sleep_for(1ms);
            // Keeps the job running for a while after its release, so that Stop meets unfinished
            // work and `finished` shows whether it waited.
            std::this_thread::sleep_for(20ms);
            ++finished;
        });
    }
    std::atomic<int> queued{0};
    for (int i = 0; i < 5; ++i) workers.Post([&] { ++queued; });
    while (started.load() < platform::AudioWorkers::kThreads) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(workers.Threads(), static_cast<size_t>(platform::AudioWorkers::kThreads));
    // Must come before Stop, which waits for the jobs in hand: they spin until this flag is set.
    release.store(true);
    workers.Stop();
    EXPECT_EQ(finished.load(), platform::AudioWorkers::kThreads) << "Stop returned before its jobs ended";
    EXPECT_EQ(queued.load(), 0);
    EXPECT_EQ(workers.Threads(), 0u);
    workers.Post([&] { ++queued; });
    // Gives a thread that wrongly took the late job time to run it before the count is read.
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
    // Answers false three times and true on the fourth call, so a final count of 4 shows that
    // decoding went on until then and did not ask again afterwards.
    auto clip = platform::DecodeMp3(file, &error, [&] { return ++asked > 3; });
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(error, "cancelled");
    EXPECT_EQ(asked, 4);

    auto whole = platform::DecodeMp3(file, &error, [] { return false; });
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->LengthSeconds(), 180.6, 0.1);

    // Cancelled through its request: never reported done.
    auto request = platform::DecodeMp3Async(file);
    request->Cancel();
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(request->isDone());
}

}  // namespace

// A song's preview decodes only its excerpt: the same samples as that stretch of the whole
// decode, moved back to fit at the end, the whole file when it is shorter than the excerpt.
TEST(AudioWorkers, ExcerptDecodesOnlyItsStretchOfTheSong) {
    std::string error;
    auto whole = platform::DecodeMp3(audio_test::ClickTrack(), &error);
    ASSERT_NE(whole, nullptr) << error;
    const auto frames = static_cast<int64_t>(whole->Frames());
    struct Case {
        double share, seconds;
        int64_t first, count;
    };
    const int64_t rate = whole->sampleRate;
    // At a third, the excerpt starts at frames / 3. At 0.9 of a track of about 12 s only some 1.2
    // s remain, so the start moves back to 4 s before the end. Sixty seconds exceed the track, so
    // all of it is expected from frame 0.
    for (const Case& c : {Case{1.0 / 3.0, 4.0, frames / 3, 4 * rate},
                          Case{0.9, 4.0, frames - 4 * rate, 4 * rate}, Case{0.5, 60.0, 0, frames}}) {
        SCOPED_TRACE(testing::Message() << "share " << c.share << ", " << c.seconds << " s");
        auto part = platform::DecodeMp3Excerpt(audio_test::ClickTrack(), c.share, c.seconds, &error);
        ASSERT_NE(part, nullptr) << error;
        ASSERT_EQ(static_cast<int64_t>(part->Frames()), c.count);
        EXPECT_EQ(part->samples.capacity(), part->samples.size()) << "held only what it plays";
        int64_t off = 0;
        for (int64_t i = 0; i < c.count * 2; ++i) {
            // Samples are interleaved in pairs, so frame f of the song begins at index 2f. A
            // difference of one step is accepted as rounding; anything larger counts.
            off += std::abs(part->samples[static_cast<size_t>(i)] -
                            whole->samples[static_cast<size_t>(c.first * 2 + i)]) > 1;
        }
        EXPECT_EQ(off, 0);
    }
    auto request = platform::DecodeMp3ExcerptAsync(audio_test::ClickTrack(), 1.0 / 3.0, 2.0);
    // Polls for at least ten seconds (2000 × 5 ms) before giving up; the clip is read only once
    // the request is done.
    for (int i = 0; i < 2000 && !request->isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(request->isDone());
    ASSERT_NE(request->clip, nullptr) << request->error;
    EXPECT_EQ(static_cast<int64_t>(request->clip->Frames()), 2 * rate);
}
