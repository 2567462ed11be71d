/*
 * Exercises a state machine that picks and times animation states, and a simpler player that runs
 * clips by name. Swing and Hand build a small weapon-hand machine that several tests share. Tests
 * set parameters, call Update with a time step, then read the state, the poses the clips wrote and
 * the callbacks that ran. An update can take a transition even with zero time, and callbacks may
 * change parameters or update the animator again from inside. The reactivation test goes through
 * fx::Update instead, which works on the nodes of the scene graph.
 */
#include <gtest/gtest.h>

#include "platform/fx/Animation.h"
#include "platform/fx/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace platform;
using namespace platform::fx;

// Turns Bone from 0 to 90 degrees over the clip and switches Tip on at half time. Paths are
// relative to the node that carries the animator.
std::shared_ptr<AnimationClip> Swing(float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "swing";
    c->length = length;
    c->curves.push_back({"Bone", ClipProperty::Rotation, {{0.0f, {0, 0, 0, 0}}, {length, {0, 90, 0, 0}}}});
    c->curves.push_back(
        {"Bone/Tip", ClipProperty::Active, {{0.0f, {0, 0, 0, 0}}, {length * 0.5f, {1, 0, 0, 0}}}});
    return c;
}

// The weapon hand's machine: idle, five swings on "attack", back to idle when it is 0.
Animator* Hand(Node* n) {
    n->AddChild("Bone")->AddChild("Tip");
    auto* a = n->AddComponent<Animator>();
    a->AddParameter("attack", ParameterKind::Int);
    a->AddParameter("long", ParameterKind::Bool);
    a->AddParameter("hit", ParameterKind::Trigger);
    a->AddState("idle").length = 1.0f;
    for (int i = 1; i <= 5; ++i) {
        std::string name = "attack" + std::to_string(i);
        a->AddState(name, Swing(0.5f));
        // An empty source name means from any state, so a swing can cut into another swing.
        a->AddTransition("", name, {{"attack", ConditionMode::Equals, static_cast<float>(i)}});
        a->AddTransition(name, "idle", {{"attack", ConditionMode::Equals, 0.0f}});
    }
    a->AddState("flinch").length = 0.3f;
    a->AddTransition("idle", "flinch", {{"hit", ConditionMode::If}});
    // No condition: it leaves once the flinch has played in full.
    a->AddTransition("flinch", "idle").exitTime = 1.0f;
    return a;
}

// Counts callbacks; on entering a state updates the animator once with zero time, and on
// update resets "attack" once the swing has played (as the weapon hand does).
struct SwingReset : StateBehaviour {
    int enters = 0, updates = 0, exits = 0, resets = 0;
    std::vector<std::string> entered;
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
        ++enters;
        entered.push_back(s.name);
        // The nested update must neither enter the state again nor count as an update; the totals
        // in the test rely on it.
        a.Update(0.0f);
    }
    void OnStateUpdate(Animator& a, const AnimatorStateInfo& s) override {
        ++updates;
        // Clearing the parameter makes this check false, so the reset happens once per swing.
        if (a.GetInteger("attack") != 0 && s.normalizedTime >= 1.0f) {
            a.SetInteger("attack", 0);
            ++resets;
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&) override { ++exits; }
};

TEST(Animator, IntegerParametersDriveSwingsAndTheCallbacksEndThem) {
    auto root = Node::Create("Hand");
    Animator* a = Hand(root.get());
    auto cb = std::make_shared<SwingReset>();
    a->AddBehaviour(cb);
    // The first update enters the default state, here the first one added.
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "idle");
    a->SetInteger("attack", 3);
    a->SetBool("long", true);
    EXPECT_TRUE(a->GetBool("long"));
    a->Update(0.0f);  // a forced update takes the transition at once
    EXPECT_EQ(a->CurrentState().name, "attack3");
    EXPECT_NEAR(root->Find("Bone")->LocalEulerAngles().y, 0.0f, 1e-3f);
    EXPECT_FALSE(root->Find("Bone/Tip")->ActiveSelf());
    a->Update(0.3f);
    EXPECT_NEAR(a->CurrentState().normalizedTime, 0.6f, 1e-5f);
    // 0.3 s of a 0.5 s swing is 0.6, and 0.6 * 90 is 54 degrees; Tip went on at 0.25 s.
    EXPECT_NEAR(root->Find("Bone")->LocalEulerAngles().y, 54.0f, 0.05f);
    EXPECT_TRUE(root->Find("Bone/Tip")->ActiveSelf());
    EXPECT_EQ(cb->resets, 0);
    a->Update(0.25f);  // normalised 1.1: reset
    EXPECT_EQ(cb->resets, 1);
    EXPECT_EQ(a->GetInteger("attack"), 0);
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "idle");
    EXPECT_EQ(cb->entered, (std::vector<std::string>{"idle", "attack3", "idle"}));
    // idle and attack3 were left; the final idle is still running.
    EXPECT_EQ(cb->exits, 2);
    EXPECT_EQ(cb->updates, 5);  // one per Update that ran a state, none for the nested ones
}

TEST(Animator, NormalisedTimeKeepsGrowingPastOneAndCountsLoops) {
    auto root = Node::Create("n");
    auto* a = root->AddComponent<Animator>();
    a->AddState("spin").length = 0.5f;
    a->Update(0.0f);
    for (int i = 0; i < 3; ++i) a->Update(0.1f);
    EXPECT_NEAR(a->CurrentState().normalizedTime, 0.6f, 1e-5f);
    for (int i = 0; i < 9; ++i) a->Update(0.1f);
    // 1.2 s in all over a length of 0.5 s is 2.4: the whole part counts finished loops.
    EXPECT_NEAR(a->CurrentState().normalizedTime, 2.4f, 1e-4f);
    EXPECT_FLOAT_EQ(a->CurrentState().length, 0.5f);
    a->speed = 2.0f;
    a->Update(0.1f);
    // Double speed turns 0.1 s into 0.2 s, which adds 0.4.
    EXPECT_NEAR(a->CurrentState().normalizedTime, 2.8f, 1e-4f);
}

TEST(Animator, TriggersAreConsumedOnceAndExitTimesWait) {
    auto root = Node::Create("Hand");
    Animator* a = Hand(root.get());
    std::vector<std::string> entered;
    // By reference, so the callbacks land in the animator's own states.
    for (auto& s : a->states)
        s.onEnter = [&](Animator&, const AnimatorStateInfo& i) { entered.push_back(i.name); };
    a->Update(0.0f);
    a->SetTrigger("hit");
    EXPECT_TRUE(a->GetBool("hit"));
    // Taking the transition uses up the trigger; reading it with GetBool did not.
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "flinch");
    EXPECT_FALSE(a->GetBool("hit"));
    a->Update(0.1f);  // 0.33 of the flinch
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "flinch");
    a->Update(0.1f);  // 1.0: back to idle, and the trigger is not there to fire again
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "idle");
    a->Update(0.1f);
    EXPECT_EQ(entered, (std::vector<std::string>{"idle", "flinch", "idle"}));
    // A trigger set and reset before an update does nothing.
    a->SetTrigger("hit");
    a->ResetTrigger("hit");
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "idle");
}

TEST(Animator, AnyStateTransitionsDoNotRestartTheirOwnTarget) {
    auto root = Node::Create("Hand");
    Animator* a = Hand(root.get());
    a->Update(0.0f);
    a->SetInteger("attack", 2);
    a->Update(0.1f);
    a->Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "attack2");
    // The condition still held on the second update. A restart would have put the time back to 0,
    // but one step of 0.1 s has brought it to about 0.2.
    EXPECT_GT(a->CurrentState().normalizedTime, 0.1f);  // not re-entered every frame
    a->SetInteger("attack", 5);
    a->Update(0.0f);
    EXPECT_EQ(a->CurrentState().name, "attack5");
}

TEST(Animator, CodeDrivenStatesReportProgressToTheirCallbacks) {
    // The hammer: one state of 1 s; effect at half way, done at 0.8, each once.
    auto root = Node::Create("Hammer");
    auto* a = root->AddComponent<Animator>();
    a->AddParameter("aniState", ParameterKind::Int);
    a->AddState("idle").length = 1.0f;
    a->AddState("strike").length = 1.0f;
    a->AddTransition("idle", "strike", {{"aniState", ConditionMode::Equals, 1}});
    a->AddTransition("strike", "idle", {{"aniState", ConditionMode::Equals, 0}});
    int playState = 0;
    std::vector<std::pair<int, float>> messages;
    // Fetched after the last AddState, so it does not matter whether adding states moves them.
    AnimatorState* strike = a->FindState("strike");
    strike->onEnter = [&](Animator& an, const AnimatorStateInfo&) {
        an.Update(0.0f);
        // Arms the half-way message again for each new strike.
        playState = 0;
    };
    strike->onUpdate = [&](Animator& an, const AnimatorStateInfo& s) {
        if (playState == 0 && s.normalizedTime >= 0.5f) {
            playState = 1;
            messages.emplace_back(172, s.normalizedTime);
        }
        // The parameter is its own guard: setting it to 0 stops a repeat and also opens the way
        // back to idle.
        if (an.GetInteger("aniState") != 0 && s.normalizedTime >= 0.8f) {
            an.SetInteger("aniState", 0);
            messages.emplace_back(176, s.normalizedTime);
        }
    };
    a->Update(0.0f);
    a->SetInteger("aniState", 1);
    for (int i = 0; i < 12; ++i) a->Update(0.1f);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].first, 172);
    // The message comes in the first update at or past the threshold, so it may be late by one
    // step of 0.1.
    EXPECT_NEAR(messages[0].second, 0.5f, 0.101f);
    EXPECT_EQ(messages[1].first, 176);
    EXPECT_NEAR(messages[1].second, 0.8f, 0.101f);
    EXPECT_EQ(a->CurrentState().name, "idle");
}

TEST(Animator, UnknownParametersWarnOnceAndReadAsZero) {
    testing_support::LogCapture log;
    auto root = Node::Create("Hand");
    Animator* a = Hand(root.get());
    // Not a declared parameter: the name is reported once however often it is set, and the value
    // is dropped.
    a->SetInteger("atack", 3);
    a->SetInteger("atack", 4);
    EXPECT_EQ(log.Count("no parameter 'atack'"), 1u);
    EXPECT_EQ(a->GetInteger("atack"), 0);
    EXPECT_FALSE(a->Play("nowhere"));
}

TEST(Animator, ReactivationReturnsToTheDefaultStateAndValues) {
    SceneGraph::Instance().Clear();
    Node* root = SceneGraph::Instance().CreateRoot("Hand");
    Animator* a = Hand(root);
    fx::Update(0.1f);
    a->SetInteger("attack", 1);
    fx::Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "attack1");
    a->SetEnabled(false);  // switched off: holds its state
    fx::Update(0.1f);
    EXPECT_EQ(a->CurrentState().name, "attack1");
    a->SetEnabled(true);
    root->SetActive(false);
    fx::Update(0.1f);
    root->SetActive(true);
    fx::Update(0.1f);
    // State and value must both be reset: with attack still 1, the any-state transition would lead
    // straight back to attack1.
    EXPECT_EQ(a->CurrentState().name, "idle");
    EXPECT_EQ(a->GetInteger("attack"), 0);
    // Copies keep the machine but not the game's callbacks.
    a->AddBehaviour(std::make_shared<SwingReset>());
    Node* copy = root->Adopt(root->Clone());
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->states.size(), a->states.size());
    // The copy has not been updated yet, so it has not entered a state.
    EXPECT_EQ(b->CurrentState().name, "");
    SceneGraph::Instance().Clear();
}

TEST(Animation, PlaysLoopsAndStopsClipsByName) {
    auto root = Node::Create("Guide");
    Node* hand = root->AddChild("hand");
    auto* mr = hand->AddComponent<MeshRenderer>();
    auto* anim = root->AddComponent<Animation>();
    auto tap = std::make_shared<AnimationClip>();
    tap->name = "tap";
    tap->loop = true;
    tap->length = 1.0f;
    tap->curves.push_back({"hand", ClipProperty::Position, {{0.0f, {0, 0, 0, 0}}, {1.0f, {0, 10, 0, 0}}}});
    tap->curves.push_back({"hand", ClipProperty::Color, {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}});
    auto pop = std::make_shared<AnimationClip>();
    pop->name = "pop";
    pop->length = 0.2f;
    // An empty path is the node that holds the Animation itself.
    pop->curves.push_back({"", ClipProperty::Scale, {{0.0f, {0.5f, 0.5f, 0.5f, 0}}, {0.2f, {1, 1, 1, 0}}}});
    anim->clips = {tap, pop};
    EXPECT_FALSE(anim->IsPlaying());
    // Without a name this starts tap, the first clip in the list.
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("tap"));
    for (int i = 0; i < 5; ++i) anim->Step(0.25f);  // 1.25 s: wrapped
    // 1.25 s wraps to 0.25, so y is a quarter of 10 and alpha has fallen by a quarter.
    EXPECT_NEAR(hand->LocalPosition().y, 2.5f, 1e-3f);
    ASSERT_TRUE(mr->colorOverride);
    EXPECT_NEAR(mr->colorOverride->a, 0.75f, 1e-3f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    // A step after Stop leaves the pose where it was.
    anim->Step(0.25f);
    EXPECT_NEAR(hand->LocalPosition().y, 2.5f, 1e-3f);
    ASSERT_TRUE(anim->Play("pop"));
    anim->Step(0.1f);
    EXPECT_NEAR(root->LocalScale().x, 0.75f, 1e-4f);
    // 0.25 s is past the 0.2 s length; a clip that does not loop ends on its last key.
    anim->Step(0.15f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(root->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_FALSE(anim->Play("missing"));
}

}  // namespace
