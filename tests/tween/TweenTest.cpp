/*
 * Steps the tween engine by hand and checks the values it writes to scene nodes, the callbacks it
 * fires and the handles it leaves behind. A tween is only recorded when it is made; a later pass,
 * run by tw::Update with a length in seconds or by the late frame hook, starts it, writes its
 * value and fires its callbacks. The live tweens are state shared by the whole program, so the
 * fixture clears them around every test. Many callbacks capture test locals by reference or raw
 * pointers, so a tween must not call back once those are gone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Random.h"
#include "platform/scene/Node.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {

namespace tw = platform::tween;
using platform::Node;
using tw::Ease;
using tw::LoopType;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tweens left over from an earlier test would be stepped by this test's updates and would
        // spoil its ActiveCount checks.
        tw::KillAll();
        tw::Update(0.0f);
        // A fixed seed makes random motion repeatable; the shake test needs this for its limits on
        // the lowest and highest swing.
        platform::SeedRandom(7);
        root = Node::Create("root");
        a = root->AddChild("a");
        b = root->AddChild("b");
    }
    void TearDown() override {
        // Runs while the fixture's members still exist, because the callbacks set by Watch push
        // into log through this.
        tw::KillAll();
        tw::Update(0.0f);
    }
    // Records callbacks of a tween under a label.
    template <typename H>
    void Watch(H& h, const std::string& label) {
        // The label is captured by value, so a temporary string may be passed; log is reached
        // through this and keeps the order across all watched tweens.
        h.OnStart([this, label] { log.push_back(label + ":start"); })
            .OnComplete([this, label] { log.push_back(label + ":complete"); })
            .OnKill([this, label] { log.push_back(label + ":kill"); });
    }

    // Owns the tree. The raw pointers a and b are good only while their nodes are in it: after
    // a->Destroy() a test must not dereference a.
    std::shared_ptr<Node> root;
    Node* a = nullptr;
    Node* b = nullptr;
    std::vector<std::string> log;
};

TEST_F(TweenTest, MovesByTheEaseAndLandsExactlyThenCompletesAndDies) {
    a->SetPosition({25, 2.1f, -5});
    tw::Tween t = tw::MoveZTo(a, 2.8f, 0.1f).SetEase(Ease::OutQuint);
    Watch(t, "t");
    EXPECT_TRUE(log.empty());  // nothing runs from the call that makes it
    EXPECT_FLOAT_EQ(a->Position().z, -5.0f);

    // Half of the 0.1 s has passed; the distance is 2.8 - (-5) = 7.8, scaled by the eased
    // progress.
    tw::Update(0.05f);
    EXPECT_NEAR(a->Position().z, -5.0f + 7.8f * tw::Evaluate(Ease::OutQuint, 0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(a->Position().x, 25.0f);  // one axis only
    // The total is now 0.11 s, past the end, yet z must be the target itself and not a value
    // beyond it.
    tw::Update(0.06f);
    EXPECT_FLOAT_EQ(a->Position().z, 2.8f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"t:start", "t:complete", "t:kill"}));
    EXPECT_EQ(tw::ActiveCount(), 0);
    t.Kill();  // a finished handle does nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndUpdateRunsEveryStep) {
    int updates = 0;
    tw::ScaleTo(a, 3.0f, 1.0f).OnUpdate([&] { ++updates; });
    tw::Update(0.5f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so the scale is 1 + 2 * 0.75 = 2.5.
    EXPECT_NEAR(a->LocalScale().x, 1.0f + 2.0f * 0.75f, 1e-5f);
    tw::Update(0.25f);
    tw::Update(0.25f);
    // The pass that finishes the tween counts as an update too.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(a->LocalScale(), glm::vec3(3.0f));
}

TEST_F(TweenTest, ZeroLengthTweenAndDelayedCallWaitForTheNextPass) {
    int calls = 0;
    tw::Tween t = tw::LocalMoveTo(a, {1, 2, 3}, 0.0f).OnComplete([&] { ++calls; });
    tw::DelayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // the caller can record the handle first
    EXPECT_TRUE(t.IsActive());
    // A pass of zero seconds is enough to finish both, since neither has any time left to wait
    // for.
    tw::Update(0.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    tw::Tween t = tw::ScaleTo(a, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.5f);
    Watch(t, "t");
    tw::Update(0.3f);
    EXPECT_TRUE(log.empty());
    a->SetLocalScale(2.0f);  // changed during the delay: the tween starts from here
    tw::Update(0.3f);        // 0.1 s into the play
    EXPECT_EQ(log, std::vector<std::string>{"t:start"});
    // Halfway through the 0.2 s from 2 to 1. Had the start been read when the tween was made, it
    // would run from 1 to 1 and leave x at 1.
    EXPECT_NEAR(a->LocalScale().x, 1.5f, 1e-5f);
    // Elapsed leaves the delay out: 0.6 s have passed, of which 0.5 s were waiting.
    EXPECT_NEAR(t.Elapsed(), 0.1f, 1e-5f);
    tw::Update(0.1f);
    EXPECT_FLOAT_EQ(a->LocalScale().x, 1.0f);
}

// One row of the loop table. Total time is step * updates: 0.25 * 5 = 1.25 s means one loop done
// and a quarter into the next, which is 0.25 for Restart and 0.75 for Yoyo on its way back.
struct LoopCase {
    int loops;
    LoopType type;
    float step;   // seconds per update
    int updates;  // how many
    float value;  // x afterwards (tween 0 → 1 over 1 s, linear)
    int steps;    // loops completed
    bool active;
};

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountEveryLoop) {
    // The steps are exact binary fractions, so their sums reach loop ends without rounding; twelve
    // steps of 0.25 make exactly 3 s.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 0.25f, 12, 1.0f, 3, false},
        {3, LoopType::Restart, 0.25f, 5, 0.25f, 1, true},
        {3, LoopType::Restart, 2.5f, 1, 0.5f, 2, true},  // one step across two loop ends
        {2, LoopType::Yoyo, 0.25f, 5, 0.75f, 1, true},   // on the way back
        {2, LoopType::Yoyo, 0.5f, 4, 0.0f, 2, false},    // even count ends where it began
        {3, LoopType::Yoyo, 1.0f, 3, 1.0f, 3, false},
        {tw::kInfiniteLoops, LoopType::Yoyo, 0.5f, 21, 0.5f, 10, true},
        {tw::kInfiniteLoops, LoopType::Restart, 100.25f, 1, 0.25f, 100, true},
        {0, LoopType::Restart, 0.5f, 3, 1.0f, 1, false},  // 0 means once
    };
    for (const LoopCase& c : cases) {
        // Endless and unfinished cases are still running here, and their callbacks refer to
        // counters of the previous round that no longer exist.
        tw::KillAll();
        // The start value is read on the first update, so this reset makes each case begin at x =
        // 0.
        a->SetLocalPosition({0, 0, 0});
        int stepCalls = 0, completes = 0;
        tw::Tween t = tw::LocalMoveXTo(a, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnStepComplete([&] { ++stepCalls; })
                          .OnComplete([&] { ++completes; });
        for (int i = 0; i < c.updates; ++i) tw::Update(c.step);
        // Names the failing row, since all rows share the same expectations.
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " step " << c.step << " x" << c.updates);
        EXPECT_NEAR(a->LocalPosition().x, c.value, 1e-4f);
        EXPECT_EQ(stepCalls, c.steps);
        EXPECT_EQ(t.CompletedLoops(), c.active ? c.steps : 0);  // a dead handle reads 0
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(completes, c.active ? 0 : 1);
    }
}

TEST_F(TweenTest, CompleteAndKillActOnEveryTweenOfTheirTargetOnly) {
    tw::Tween ta = tw::LocalMoveXTo(a, 10.0f, 1.0f);
    // Still in its delay when the tweens of a are completed, which shows that waiting tweens are
    // counted and completed as well.
    tw::Tween tb = tw::ScaleTo(a, 2.0f, 1.0f).SetDelay(5.0f);
    tw::Tween other = tw::LocalMoveXTo(b, 10.0f, 1.0f);
    Watch(ta, "ta");
    Watch(tb, "tb");
    Watch(other, "other");
    tw::Update(0.5f);
    EXPECT_EQ(tw::TweensOf(a), 2);

    // Tweens finish in the order they were made, each running complete and kill before the next
    // begins. tb has not started yet, so its start callback comes first.
    tw::CompleteTweensOf(a->Handle());
    EXPECT_FLOAT_EQ(a->LocalPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(a->LocalScale().x, 2.0f);  // the delay is skipped
    EXPECT_EQ(log, (std::vector<std::string>{"ta:start", "other:start", "ta:complete", "ta:kill", "tb:start",
                                             "tb:complete", "tb:kill"}));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tw::TweensOf(a), 0);

    log.clear();
    float xBefore = b->LocalPosition().x;
    tw::KillTweensOf(b);
    EXPECT_EQ(log, std::vector<std::string>{"other:kill"});  // stopped where it was, no completion
    tw::Update(0.5f);
    EXPECT_FLOAT_EQ(b->LocalPosition().x, xBefore);

    log.clear();
    tw::Tween again = tw::LocalMoveXTo(b, -1.0f, 1.0f);
    Watch(again, "again");
    // The true flag completes before killing. This tween has never been updated, so it must start,
    // jump to -1 and complete within this one call.
    tw::KillTweensOf(b, true);
    EXPECT_FLOAT_EQ(b->LocalPosition().x, -1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"again:start", "again:complete", "again:kill"}));
}

TEST_F(TweenTest, EndlessTweenHasNoEndToCompleteButCanBeKilled) {
    int completes = 0, kills = 0;
    // A value tween has no node of its own; the link to a is what lets the calls for a's tweens
    // find it.
    tw::Tween spin = tw::ValueTo(0.0f, 1.0f, 2.0f)
                         .SetLoops(tw::kInfiniteLoops)
                         .SetLink(a->Handle())
                         .OnComplete([&] { ++completes; })
                         .OnKill([&] { ++kills; });
    tw::Update(1.0f);
    // Neither way of completing may end the tween or fire OnComplete, as an endless tween has no
    // final value to jump to.
    tw::CompleteTweensOf(a);
    spin.Complete();
    EXPECT_TRUE(spin.IsActive());
    tw::KillTweensOf(a);
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, DestroyedNodeTakesItsTweensWithItSilently) {
    int calls = 0;
    auto held = Node::Create("held");  // kept alive by this test after Destroy
    Node* kept = root->Adopt(held);
    tw::Tween onA = tw::MoveTo(a, {5, 5, 5}, 1.0f).OnUpdate([&] { ++calls; }).OnKill([&] { ++calls; });
    tw::Tween onKept = tw::ScaleTo(kept, 4.0f, 1.0f).OnComplete([&] { ++calls; });
    tw::Tween linked = tw::ValueTo(0.0f, 1.0f, 1.0f, [&](float) { ++calls; }).SetLink(a->Handle());
    tw::Update(0.1f);
    // One call from the update of onA and one from the setter of linked; onKept only reports
    // completion.
    EXPECT_EQ(calls, 2);
    calls = 0;
    glm::vec3 keptScale = kept->LocalScale();

    a->Destroy();  // freed now
    // The object survives through held, so its tween must stop because the node was destroyed, not
    // because its memory is gone.
    kept->Destroy();
    tw::Update(0.1f);
    // Even OnKill stays quiet here, unlike after an explicit kill.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(onA.IsActive());
    EXPECT_FALSE(onKept.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(held->LocalScale(), keptScale);
    EXPECT_EQ(tw::ActiveCount(), 0);
    // A null target yields a handle that is inactive from the start instead of a crash.
    EXPECT_FALSE(tw::MoveTo(nullptr, {1, 1, 1}, 1.0f).IsActive());
}

TEST_F(TweenTest, ExpiredOwnerTokenMeansNothingHappens) {
    struct View {
        glm::vec4 color{1, 1, 1, 1};
        int called = 0;
    };
    auto view = std::make_shared<View>();
    // The callbacks capture this raw pointer because a captured shared_ptr would keep the view
    // alive and the owner would never expire.
    View* raw = view.get();
    int writes = 0;
    tw::Tween fade = tw::PropertyTo(
        view, [raw] { return raw->color; },
        [raw, &writes](const glm::vec4& c) {
            raw->color = c;
            ++writes;
        },
        glm::vec4(1, 1, 1, 0), 1.0f);
    fade.SetEase(Ease::Linear).OnKill([raw] { ++raw->called; });
    tw::DelayedCall(
        0.5f, [raw] { ++raw->called; }, view);
    // SetOwner adds a lifetime condition and leaves the target alone: the tween still belongs to b
    // but ends with the view.
    tw::Tween move = tw::LocalMoveXTo(b, 3.0f, 1.0f).SetOwner(view);
    tw::Update(0.25f);
    EXPECT_NEAR(view->color.a, 0.75f, 1e-5f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(tw::TweensOf(view.get()), 2);  // the fade and the call; the move is b's
    float bx = b->LocalPosition().x;

    view.reset();  // disposed
    // The delayed call would be due now, at 0.75 s in total. Ownership has to be checked before
    // any getter, setter or callback runs, since raw now points to freed memory.
    tw::Update(0.5f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FLOAT_EQ(b->LocalPosition().x, bx);
    EXPECT_EQ(tw::ActiveCount(), 0);

    // A live owner: the call comes once, when its time is reached.
    auto owner = std::make_shared<int>(0);
    tw::DelayedCall(
        0.3f, [owner] { ++*owner; }, owner);
    tw::Update(0.2f);
    EXPECT_EQ(*owner, 0);
    // 0.4 s in total passes the 0.3 s mark; the further update shows that the call does not
    // repeat.
    tw::Update(0.2f);
    tw::Update(0.2f);
    EXPECT_EQ(*owner, 1);
}

TEST_F(TweenTest, LateFrameHookDrivesTweensByTheFrameDelta) {
    platform::ResetFrameClock();
    tw::LocalMoveYTo(a, 2.0f, 1.0f).SetEase(Ease::Linear);
    platform::AdvanceFrameClock(0.25);
    platform::RunFrameHooks(platform::FramePhase::Late);
    EXPECT_NEAR(a->LocalPosition().y, 0.5f, 1e-5f);
    // The expected 1.5 takes the arguments as points in time, not step lengths: 0.75 - 0.25 adds
    // 0.5 s, so 0.75 of the way to 2 is reached.
    platform::AdvanceFrameClock(0.75);
    platform::RunFrameHooks(platform::FramePhase::Late);
    EXPECT_NEAR(a->LocalPosition().y, 1.5f, 1e-5f);
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextPassAndKillInsideUpdateIsSafe) {
    // The camera dash: the second leg is made by the first's completion.
    tw::LocalMoveZTo(a, -2.0f, 0.4f).SetEase(Ease::OutExpo).OnComplete([this] {
        tw::LocalMoveZTo(a, 0.0f, 0.5f).SetEase(Ease::Linear);
    });
    // Ends the first leg exactly. The second leg exists now but has not moved, so z stays at -2
    // until the next pass.
    tw::Update(0.4f);
    EXPECT_FLOAT_EQ(a->LocalPosition().z, -2.0f);
    tw::Update(0.25f);
    // Half of the 0.5 s leg, from the -2 where the first one ended.
    EXPECT_NEAR(a->LocalPosition().z, -1.0f, 1e-5f);

    // A tween that kills itself and its neighbour from its update.
    int updates = 0;
    tw::Tween second;
    tw::Tween first = tw::ScaleTo(b, 2.0f, 1.0f).OnUpdate([&] {
        ++updates;
        // Removes the tween whose callback is running and one that the same pass has yet to reach.
        tw::KillTweensOf(b);
    });
    second = tw::LocalMoveXTo(b, 2.0f, 1.0f).OnUpdate([&] { ++updates; });
    tw::Update(0.1f);
    tw::Update(0.1f);
    // Only the first tween's update ran; the second was killed before its turn, and the later pass
    // finds neither.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrEveryDegree) {
    // A quaternion and its negative are the same rotation, so the checks below compare the
    // absolute dot product with 1.
    a->SetLocalEulerAngles({0, 0, 350});
    tw::LocalRotateTo(a, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    tw::Update(0.5f);
    // 350 → 10 the short way passes 0, not 180.
    EXPECT_NEAR(std::abs(glm::dot(a->LocalRotation(), platform::EulerToQuat({0, 0, 0}))), 1.0f, 1e-5f);

    b->SetLocalEulerAngles({0, 0, 0});
    tw::LocalRotateTo(b, {0, 0, 720}, 1.0f, tw::RotateMode::Beyond360).SetEase(Ease::Linear);
    // An eighth of 720 is 90 degrees. The short way would not turn at all, because 720 degrees
    // ends where it began.
    tw::Update(0.125f);
    EXPECT_NEAR(std::abs(glm::dot(b->LocalRotation(), platform::EulerToQuat({0, 0, 90}))), 1.0f, 1e-5f);
    tw::Update(0.25f);  // 0.375 → 270°
    EXPECT_NEAR(std::abs(glm::dot(b->LocalRotation(), platform::EulerToQuat({0, 0, 270}))), 1.0f, 1e-5f);

    // World rotation under a turned parent, as a quaternion.
    root->SetLocalEulerAngles({0, 90, 0});
    glm::quat goal = platform::EulerToQuat({30, 0, 0});
    tw::RotateQuatTo(a, goal, 0.2f);
    // The first rotation of a is at 0.875 s of its 1 s and ends in this pass as well, so the goal
    // holds only if the newer tween writes last.
    tw::Update(1.0f);
    EXPECT_NEAR(std::abs(glm::dot(a->Rotation(), goal)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthOnItsAxesAndReturnsToRest) {
    const glm::vec3 rest{1, 2, 3};
    a->SetLocalPosition(rest);
    int completes = 0;
    tw::ShakePosition(a, 0.1f, {0, 0.2f, 0}, 10, 90.0f, true).OnComplete([&] { ++completes; });
    float lowest = 0.0f, highest = 0.0f;
    // Nine steps reach 0.09 s of 0.1 s, so every sample is taken while the shake still runs.
    for (int i = 0; i < 9; ++i) {
        tw::Update(0.01f);
        glm::vec3 p = a->LocalPosition();
        EXPECT_FLOAT_EQ(p.x, rest.x);
        EXPECT_FLOAT_EQ(p.z, rest.z);
        EXPECT_LE(std::abs(p.y - rest.y), 0.2f + 1e-5f);
        lowest = std::min(lowest, p.y - rest.y);
        highest = std::max(highest, p.y - rest.y);
    }
    // A one-axis shake swings to both sides.
    EXPECT_LT(lowest, -0.02f);
    EXPECT_GT(highest, 0.02f);
    // Passes the end at 0.11 s. The comparison is exact: no leftover offset may remain on the
    // node.
    tw::Update(0.02f);
    EXPECT_EQ(a->LocalPosition(), rest);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PropertyTweenOnANodeStopsWritingOnceTheNodeIsGone) {
    float fill = 0.0f;
    int writes = 0;
    tw::PropertyTo(
        a->Handle(), [&] { return fill; },
        [&](const float& v) {
            fill = v;
            ++writes;
        },
        1.0f, 2.0f)
        .SetEase(Ease::Linear);
    tw::Update(1.0f);
    EXPECT_NEAR(fill, 0.5f, 1e-5f);
    a->Destroy();
    // This would have been the finishing step and a second write, with fill at 1, had the node
    // lived.
    tw::Update(1.0f);
    EXPECT_EQ(writes, 1);
    // An empty handle is refused at creation, just like a null node.
    EXPECT_FALSE(tw::PropertyTo(
                     platform::NodeHandle{}, [] { return 0.0f; }, [](const float&) {}, 1.0f, 1.0f)
                     .IsActive());
}

TEST_F(TweenTest, ValueTweensHandTheirValueAndFlashEaseBlinksBackToTarget) {
    std::vector<float> seen;
    tw::ValueTo(0.0f, 50.0f, 0.3f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Flash);
    // Six steps cover the 0.3 s. The blink has three legs of 0.1 s: up to 50, back to 0, up to 50
    // again, so samples 1, 3 and 5 fall on its turns and its end.
    for (int i = 0; i < 6; ++i) tw::Update(0.05f);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 25.0f, 1e-3f);
    EXPECT_NEAR(seen[1], 50.0f, 1e-3f);
    EXPECT_NEAR(seen[3], 0.0f, 1e-3f);
    EXPECT_NEAR(seen[5], 50.0f, 1e-3f);

    glm::vec4 colour{0};
    tw::ValueTo(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 0), 1.0f, [&](const glm::vec4& c) {
        colour = c;
    }).SetEase(Ease::Linear);
    tw::Update(0.25f);
    // A quarter of the way in each channel: red and alpha fall from 1 to 0.75 while blue rises to
    // 0.25.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(colour, glm::vec4(0.75f, 0, 0.25f, 0.75f), 1e-5f)));
}

}  // namespace
