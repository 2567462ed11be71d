/*
 * Plays sequences of tweens on two nodes by hand-fed time steps and checks node values, callback
 * order and lifetime. Each test builds a sequence, calls Update with chosen seconds and compares
 * the result with the timeline worked out by hand; most tweens checked midway are linear so that
 * the values can be read off directly. The tween engine is one shared state for the process, so
 * the fixture empties it before and after each test. Callbacks write labels into one log, whose
 * order is part of what is tested.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

namespace {

namespace tw = platform::tween;
using platform::Node;
using tw::Ease;
using tw::LoopType;
using Log = std::vector<std::string>;

// Gives each test a fresh root with two children and an empty log.
class SequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Tweens left by an earlier test would count in ActiveCount and move on with Update. The
        // update of no time gives the engine a pass without advancing anything.
        tw::KillAll();
        tw::Update(0.0f);
        root = Node::Create("root");
        a = root->AddChild("a");
        b = root->AddChild("b");
    }
    void TearDown() override {
        // Done while the fixture still exists, since the callbacks made by Watch and Mark hold
        // `this`.
        tw::KillAll();
        tw::Update(0.0f);
    }
    // Sets the start and complete callbacks, so a test must not set those two again on the same
    // tween. The result refers to the handle passed in: give it a named tween, not a temporary.
    template <typename H>
    H& Watch(H&& h, const std::string& label) {
        h.OnStart([this, label] { log.push_back(label + ":start"); }).OnComplete([this, label] {
            log.push_back(label + ":complete");
        });
        return h;
    }
    std::function<void()> Mark(const std::string& label) {
        return [this, label] { log.push_back(label); };
    }

    // Owns the tree; a and b are plain pointers into it and must not be used once their node is
    // destroyed.
    std::shared_ptr<Node> root;
    Node* a = nullptr;
    Node* b = nullptr;
    Log log;
};

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksPlayInTimelineOrder) {
    tw::Tween moveA = tw::LocalMoveXTo(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    tw::Tween scaleB = tw::ScaleTo(b, 2.0f, 1.0f).SetEase(Ease::Linear);
    tw::Tween moveB = tw::LocalMoveXTo(b, 4.0f, 0.5f).SetEase(Ease::Linear);
    Watch(moveA, "moveA");
    Watch(scaleB, "scaleB");
    Watch(moveB, "moveB");
    // Timeline: moveA and scaleB from 0 to 1, moveB from 1 to 1.5, callbacks at 0.25 and 1.5.
    tw::Sequence seq = tw::Sequence::Create()
                           .Append(moveA)
                           .Join(scaleB)
                           .Append(moveB)
                           .InsertCallback(0.25f, Mark("at0.25"))
                           .AppendCallback(Mark("end"));
    seq.OnComplete(Mark("seq:complete"));
    // 1 for the joined pair plus 0.5 for moveB; callbacks add no length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    EXPECT_EQ(tw::ActiveCount(), 1);  // the parts belong to the sequence

    tw::Update(0.5f);
    EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b->LocalScale().x, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 0.0f);  // not reached yet
    tw::Update(0.75f);                            // 1.25: half of moveB
    EXPECT_NEAR(b->LocalPosition().x, 2.0f, 1e-5f);
    // Reaches 1.75, past the end at 1.5, so whatever is left must finish in this step.
    tw::Update(0.5f);
    EXPECT_FALSE(seq.IsActive());
    // Parts that share a moment report in the order they were added, and at 1.0 the finished parts
    // complete before moveB starts. The callback at the very end still comes before the sequence's
    // own completion.
    EXPECT_EQ(log, (Log{"moveA:start", "scaleB:start", "at0.25", "moveA:complete", "scaleB:complete",
                        "moveB:start", "moveB:complete", "end", "seq:complete"}));
}

TEST_F(SequenceTest, ChainedStepsOnOneTargetReadTheirStartWhenReachedEvenInOneBigStep) {
    // Pulse: 1.1 → 0.9 in 0.2 s, then → 1 in 0.1 s.
    auto pulse = [this] {
        // Set at once, when the sequence is built, so the first step starts from 1.1.
        a->SetLocalScale(1.1f);
        return tw::Sequence::Create()
            .Append(tw::ScaleTo(a, 0.9f, 0.2f).SetEase(Ease::Linear))
            .Append(tw::ScaleTo(a, 1.0f, 0.1f).SetEase(Ease::Linear));
    };
    tw::Sequence s1 = pulse();
    tw::Update(0.1f);
    // Halfway from 1.1 to 0.9.
    EXPECT_NEAR(a->LocalScale().x, 1.0f, 1e-5f);
    tw::Update(0.15f);  // 0.25: half of the second step, from 0.9
    // Had the second step read its start when it was built, it would run from 1.1 and stand at
    // 1.05 here.
    EXPECT_NEAR(a->LocalScale().x, 0.95f, 1e-5f);
    tw::Update(0.1f);
    EXPECT_FLOAT_EQ(a->LocalScale().x, 1.0f);

    int done = 0;
    pulse().OnComplete([&] { ++done; });
    // One update spans both steps; the second must still run after the first, and completion must
    // come once.
    tw::Update(5.0f);
    EXPECT_FLOAT_EQ(a->LocalScale().x, 1.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, RestartLoopsReplayPartsAndCallbacksYoyoReturnsSilently) {
    a->SetLocalPosition({0, 0, 0});
    tw::Tween move = tw::LocalMoveXTo(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    Watch(move, "move");
    tw::Sequence seq = tw::Sequence::Create()
                           .Append(move)
                           .Append(tw::LocalMoveYTo(a, 1.0f, 1.0f))
                           .AppendCallback(Mark("cb"))
                           .SetLoops(2, LoopType::Restart);
    seq.OnStepComplete(Mark("loop"));
    // One loop lasts 2 s, so this is 0.25 s into the second.
    tw::Update(2.25f);
    // Second loop: everything from the start again, the later part back at its start value.
    EXPECT_NEAR(a->LocalPosition().x, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, 0.0f);
    tw::Update(2.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(a->LocalPosition(), glm::vec3(1, 1, 0));
    // A part's start is reported once for all loops, but its completion and the callback come
    // again in each. The loop's own step callback comes after everything inside the loop.
    EXPECT_EQ(log, (Log{"move:start", "move:complete", "cb", "loop", "move:complete", "cb", "loop"}));

    log.clear();
    b->SetLocalPosition({0, 0, 0});
    tw::Sequence yoyo = tw::Sequence::Create()
                            .Append(tw::LocalMoveXTo(b, 2.0f, 1.0f).SetEase(Ease::Linear))
                            .InsertCallback(0.5f, Mark("half"))
                            .SetLoops(2, LoopType::Yoyo);
    // Forward takes 1 s, so 1.5 is half of the way back from 2 to 0.
    tw::Update(1.5f);
    EXPECT_NEAR(b->LocalPosition().x, 1.0f, 1e-5f);  // on the way back
    tw::Update(1.0f);
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 0.0f);
    EXPECT_EQ(log, Log{"half"});  // forward only
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, KillStopsEveryPartCompleteRunsThemToTheEnd) {
    int partKills = 0;
    tw::Sequence killed = tw::Sequence::Create()
                              .Append(tw::LocalMoveXTo(a, 1.0f, 1.0f).OnKill([&] { ++partKills; }))
                              .Append(tw::LocalMoveYTo(a, 1.0f, 1.0f));
    killed.OnComplete(Mark("never"));
    tw::Update(0.5f);
    // Taken midway through the first part; equality later proves that the kill neither finished
    // the move nor put it back.
    glm::vec3 at = a->LocalPosition();
    killed.Kill();
    tw::Update(1.0f);
    EXPECT_EQ(a->LocalPosition(), at);
    // Killing the sequence passes on to its part, and that part hears of it once.
    EXPECT_EQ(partKills, 1);
    EXPECT_TRUE(log.empty());

    tw::Tween first = tw::ScaleTo(b, 2.0f, 1.0f);
    Watch(first, "first");
    tw::Sequence done = tw::Sequence::Create()
                            .Append(first)
                            .AppendInterval(2.0f)
                            .Append(tw::LocalMoveXTo(b, 5.0f, 1.0f))
                            .AppendCallback(Mark("cb"));
    done.OnComplete(Mark("done"));
    // 1 + 2 + 1: an interval takes time though nothing moves in it.
    EXPECT_FLOAT_EQ(done.Duration(), 4.0f);
    first.Kill();  // parts answer to their sequence only
    // No update has run yet, so this one call must start and finish every part, pass over the
    // interval and fire the callback, in timeline order.
    done.Complete();
    EXPECT_EQ(b->LocalScale(), glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(b->LocalPosition().x, 5.0f);
    EXPECT_EQ(log, (Log{"first:start", "first:complete", "cb", "done"}));
    EXPECT_FALSE(done.IsActive());
}

TEST_F(SequenceTest, APartWhoseNodeDiesIsSkippedAndALinkedSequenceDiesWithItsNode) {
    tw::Sequence seq = tw::Sequence::Create()
                           .Append(tw::LocalMoveXTo(a, 1.0f, 1.0f))
                           .Join(tw::LocalMoveXTo(b, 1.0f, 1.0f).SetEase(Ease::Linear));
    seq.OnComplete(Mark("complete"));
    tw::Update(0.5f);
    a->Destroy();
    // At 0.75 b stands at 0.75: the loss of a's part neither stops nor shifts the other one.
    tw::Update(0.25f);
    EXPECT_NEAR(b->LocalPosition().x, 0.75f, 1e-5f);
    tw::Update(0.5f);
    EXPECT_EQ(log, Log{"complete"});

    // Linked to b: KillTweensOf(b) reaches it, and b's end takes it along.
    log.clear();
    tw::Sequence linked = tw::Sequence::Create().Append(tw::ScaleTo(b, 3.0f, 1.0f)).SetLink(b->Handle());
    linked.OnKill(Mark("kill"));
    // One, although b is both the target of the part and the node the sequence is linked to.
    EXPECT_EQ(tw::TweensOf(b), 1);
    tw::Sequence other = tw::Sequence::Create().Append(tw::ScaleTo(b, 3.0f, 1.0f)).SetLink(b->Handle());
    other.OnKill(Mark("other-kill"));
    tw::KillTweensOf(b);
    // An explicit kill reports to OnKill, here in the order the sequences were made.
    EXPECT_EQ(log, (Log{"kill", "other-kill"}));

    log.clear();
    tw::Sequence dies = tw::Sequence::Create().Append(tw::ScaleTo(b, 3.0f, 1.0f)).SetLink(b->Handle());
    dies.OnKill(Mark("dies-kill"));
    tw::Update(0.1f);
    b->Destroy();
    tw::Update(0.1f);
    EXPECT_FALSE(dies.IsActive());
    // Unlike KillTweensOf, the death of the linked node ends the sequence without calling OnKill.
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequenceStarts) {
    tw::Tween running = tw::LocalMoveXTo(a, 1.0f, 1.0f).SetEase(Ease::Linear);
    // A tween that has been updated is no longer fresh, which is what makes Append refuse it.
    tw::Update(0.25f);
    tw::Sequence seq = tw::Sequence::Create().Append(running).AppendInterval(1.0f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);  // refused: it plays on by itself
    tw::Update(0.25f);
    // 0.5 s in all on its own clock; played from the start by the sequence it would stand at 0.25.
    EXPECT_NEAR(a->LocalPosition().x, 0.5f, 1e-5f);
    seq.Append(tw::LocalMoveYTo(a, 1.0f, 1.0f));  // too late: the sequence has started
    // The late tween adds nothing to the length and runs beside the sequence instead.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    EXPECT_EQ(tw::ActiveCount(), 3);  // running, seq and the refused late tween on its own
}

}  // namespace
