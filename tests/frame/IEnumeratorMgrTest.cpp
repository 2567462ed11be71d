/*
 * Drives a job runner by hand through delayed calls, scene loads and audio decoding. Each test
 * queues work on runner, lets frames pass and checks which callbacks ran and what is left. Frame
 * moves the clock, then the scene graph, then the jobs, so a job sees work finished in the same
 * frame. Decoding goes on outside these frames, so tests call WaitForDecode before the Frame that
 * delivers the result.
 */
#include "frame/IEnumeratorMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/Clock.h"
#include "platform/scene/SceneGraph.h"
#include "platform/store/Paths.h"
#include "tests/support/TestSupport.h"

namespace {

class IEnumeratorMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::ResetEngine();
        platform::Folders folders = platform::DefaultFolders();
        folders.data = dir.Path() / "data";
        folders.content = dir.Path() / "content";
        std::filesystem::create_directories(folders.content / "mp3");
        ASSERT_TRUE(platform::InitFolders(folders, nullptr));
        platform::SceneGraph::Instance().RegisterScene(
            "Run", [](platform::SceneGraph& g) { g.CreateRoot("Track"); });
    }
    void TearDown() override {
        platform::SceneGraph::Instance().Clear();
        // The folders are global, so they must not keep pointing into this test's directory.
        platform::InitFolders(platform::DefaultFolders(), nullptr);
    }
    // One frame: background work first, then the jobs.
    void Frame(double seconds = 0.1) {
        // A running total, because the frame clock takes absolute seconds.
        now += seconds;
        platform::AdvanceFrameClock(now);
        platform::SceneGraph::Instance().Update();
        runner.ResumeJobs();
    }
    void WaitForDecode() {
        // Gives up after about a second (500 waits of 2 ms) without failing, and returns at once
        // when there is no request.
        for (int i = 0; i < 500 && runner.localRequest && !runner.localRequest->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Declared before runner, so it is destroyed after it.
    testing_support::TempDir dir;
    IEnumeratorMgr runner;
    double now = 0.0;
};

TEST_F(IEnumeratorMgrTest, DelayedCallsWaitGameTimeAndMissingCallbacksAreFine) {
    int calls = 0;
    runner.InvokeCall(0.25f, [&] { ++calls; });
    runner.InvokeCall(0.1f, nullptr);
    Frame();
    EXPECT_EQ(calls, 0);
    Frame();
    // Game time is 0.2 s here, short of 0.25; the third frame makes it 0.3.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.JobCount(), 1u);  // the empty call finished quietly
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runner.JobCount(), 0u);
}

TEST_F(IEnumeratorMgrTest, SceneLoadProgressIsOneOnlyBetweenFinishAndTheJobsTurn) {
    int loaded = 0;
    EXPECT_EQ(runner.GetSceneAndMusicProgress(2209), 0.0f);
    runner.LoadScene("Run", [&] { ++loaded; });
    EXPECT_LT(runner.GetSceneAndMusicProgress(2209), 1.0f);
    // Drive the platform and the jobs apart to see the moment between them.
    for (int i = 0; i < 5 && !runner.asyncOperation->isDone; ++i) {
        platform::SceneGraph::Instance().Update();
        // Resuming the jobs once the load is done would end the very window this test looks at.
        if (!runner.asyncOperation->isDone) runner.ResumeJobs();
    }
    EXPECT_EQ(runner.GetSceneAndMusicProgress(2209), 1.0f);
    EXPECT_EQ(loaded, 0);
    runner.ResumeJobs();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(runner.GetSceneAndMusicProgress(2209), 0.0f);
    EXPECT_NE(platform::SceneGraph::Instance().FindByPath("Track"), nullptr);
}

TEST_F(IEnumeratorMgrTest, UnknownSceneEndsItsJobWithoutCallingBack) {
    testing_support::LogCapture capture;
    int loaded = 0;
    runner.LoadScene("Nowhere", [&] { ++loaded; });
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(runner.JobCount(), 0u);
    EXPECT_TRUE(capture.Contains("Nowhere"));
}

TEST_F(IEnumeratorMgrTest, FailedBuiltInDecodeCallsFailAndKeepsThePreviousClip) {
    auto previous = std::make_shared<platform::AudioClip>();
    previous->samples = {1, 2};
    runner.clip = previous;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // decode opens it.
    std::ofstream(dir.Path() / "content" / "mp3" / "77.mp3") << "this is not audio";
    int failedId = 0;
    bool succeeded = false;
    IEnumeratorMgr::ClipCallback ok = [&](auto) { succeeded = true; };
    runner.StreamingToLoad(77, ok, [&](int id) { failedId = id; });
    WaitForDecode();
    Frame();
    EXPECT_EQ(failedId, 77);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(runner.clip, previous);
    // A song that is not there at all fails the same way.
    failedId = 0;
    runner.StreamingToLoad(78, ok, [&](int id) { failedId = id; });
    WaitForDecode();
    Frame();
    EXPECT_EQ(failedId, 78);
}

TEST_F(IEnumeratorMgrTest, ForgottenDecodeAndStoppedRunnerCallNothing) {
    int calls = 0;
    runner.StreamingToLoad(
        5, [&](auto) { ++calls; }, [&](int) { ++calls; });
    runner.SetLocalState();
    WaitForDecode();
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(runner.JobCount(), 0u);

    // Both calls have no delay, so only the stop below can keep them from running in the next
    // frame.
    runner.InvokeCall(0.0f, [&] { ++calls; });
    runner.InvokeCall(0.0f, [&] { runner.SetRunning(false); });
    runner.SetRunning(false);
    Frame();
    EXPECT_EQ(calls, 0);
}

}  // namespace
