/*
 * Exercises EffectMgr, which keeps an Effects group per played EffectType: Parteicles holds the
 * instances made, ActivateParteicles those being ticked. Play goes through PlayEffect, which
 * reuses an idle instance or adds one; Tick hands milliseconds and a track speed to _UpdateEffect,
 * which ages, moves and parks them. Groups appear on first play, so group() has to come after
 * Play. The manager is a singleton, so the table-driven tests that need a fresh start reset it in
 * each round.
 */
#include <gtest/gtest.h>

#include "frame/CommonComs.h"
#include "gameplay/BlockLogic.h"
#include "platform/fx/ParticleSystem.h"
#include "player/EffectMgr.h"
#include "tests/player/SceneWorldFixture.h"

namespace {

constexpr auto k3D = EffectDimensionality::_3D;
constexpr EffectType kHit = EffectType::BT_EF_Target_005a;

class EffectTest : public WorldTest {
  protected:
    EffectMgr& mgr() { return *EffectMgr::Instance(); }
    void Play(EffectType type, glm::vec3 pos, float seconds, bool useOld = false, bool loadFirst = false,
              bool canMove = false) {
        mgr().PlayEffect(type, k3D, pos, {0, 0, 0}, seconds, useOld, loadFirst, canMove);
    }
    // Call this for a type that was already played: GetEffects returns null before that, and the
    // reference needs a group to refer to.
    Effects& group(EffectType type) {
        Effects* g = mgr().GetEffects(type);
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // One tick of the scheduler's shared chain, straight into the manager.
    void Tick(float ms, float speed = 0.0f) { mgr()._UpdateEffect(ms, speed); }
};

TEST_F(EffectTest, InstancesGrowOnlyWhileAllPlayAndAreReusedOnceExpired) {
    Play(kHit, {24, 1, 10}, 0.5f);
    Effects& g = group(kHit);
    ASSERT_EQ(g.Parteicles.size(), 1u);
    // The raw pointer stays good while the vector grows, since the vector's elements own the
    // particles and growing moves just those owners.
    Particle* first = g.Parteicles[0].get();
    ASSERT_NE(first->Obj(), nullptr);
    EXPECT_EQ(first->Obj()->Parent(), CommonComs::EffectRoot3D);
    EXPECT_EQ(first->Obj()->Position(), glm::vec3(24, 1, 10));
    EXPECT_TRUE(first->particle->IsPlaying());

    Tick(200);
    Play(kHit, {25, 2, 10}, 0.5f);  // the first still plays: a second instance
    ASSERT_EQ(g.Parteicles.size(), 2u);
    Particle* second = g.Parteicles[1].get();
    EXPECT_EQ(g.ActivateParteicles.size(), 2u);

    // The first instance is now at 200 + 350 = 550 ms of its 500, the second at 350 ms, so one
    // tick parks one and leaves the other playing.
    Tick(350);  // the first has played 0.55 s: parked
    EXPECT_FALSE(first->isPlaying);
    EXPECT_EQ(first->Obj()->Position(), platform::kParkPosition);
    EXPECT_TRUE(second->isPlaying);
    // Expired during the walk: still listed until the next tick.
    EXPECT_EQ(g.ActivateParteicles.size(), 2u);
    // A tick of zero length ages nothing but still drops the stopped entry from the list.
    Tick(0);
    EXPECT_EQ(g.ActivateParteicles.size(), 1u);

    // The first instance is parked and the second still plays, so this play takes the first one
    // back and the total stays at 2.
    Play(kHit, {26, 1, 10}, 0.5f);
    EXPECT_EQ(g.Parteicles.size(), 2u);
    EXPECT_TRUE(first->isPlaying);
    EXPECT_EQ(first->Obj()->Position(), glm::vec3(26, 1, 10));
}

TEST_F(EffectTest, UseOldRestartsTheOneInstanceForItsFullNewDuration) {
    constexpr EffectType kind = EffectType::BT_UIEF_Conversion_001;
    Play(kind, {0, 0, 0}, 2.0f, true);
    Tick(1500);
    // With useOld the playing instance is taken again although it has 500 ms left; without the
    // flag a second one would be made.
    Play(kind, {1, 2, 3}, 1.0f, true);
    Effects& g = group(kind);
    ASSERT_EQ(g.Parteicles.size(), 1u);
    Particle* p = g.Parteicles[0].get();
    // The restart must not list the same instance twice.
    EXPECT_EQ(g.ActivateParteicles.size(), 1u);
    EXPECT_EQ(p->Obj()->Position(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p->timer, 0.0f);
    // Counted from the restart, 990 ms is inside the new 1 s and 1010 ms is past it. Had the old
    // 1500 ms been kept, the effect would have stopped by now.
    Tick(990);
    EXPECT_TRUE(p->isPlaying);
    Tick(20);
    EXPECT_FALSE(p->isPlaying);
}

TEST_F(EffectTest, PlayLengthsAndFlags) {
    struct Case {
        const char* what;
        float seconds;
        bool loadFirst;
        bool playingAfterPlay;
        bool playingAfterOneTick;
        // Entries in ActivateParteicles straight after Play, before the tick.
        size_t listed;
    };
    const Case cases[] = {
        {"zero seconds stop on the next tick", 0.0f, false, true, false, 1},
        {"a normal play outlives a short tick", 0.5f, false, true, true, 1},
        {"loadFirst only makes the instance, parked", 0.5f, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh manager the second case would leave its instance playing, and the third
        // would add another, breaking the count of 1 below.
        EffectMgr::ResetInstance();
        Play(kHit, {25, 1, 9}, c.seconds, false, c.loadFirst);
        Effects& g = group(kHit);
        ASSERT_EQ(g.Parteicles.size(), 1u);
        Particle* p = g.Parteicles[0].get();
        EXPECT_EQ(p->isPlaying, c.playingAfterPlay);
        EXPECT_EQ(g.ActivateParteicles.size(), c.listed);
        if (c.loadFirst) {
            EXPECT_EQ(p->Obj()->Position(), platform::kParkPosition);
        }
        Tick(16);
        EXPECT_EQ(p->isPlaying, c.playingAfterOneTick);
    }
}

TEST_F(EffectTest, PlayingInstancesDriftWithTheTrackOnlyWhenAllowed) {
    struct Case {
        bool canMove;
        float speed;
        float z;
    };
    // Two ticks of 50 ms at speed 20 move an instance 20 * 0.1 = 2 towards lower z, from 10 to 8.
    // Speed 0 or canMove false leaves z at 10.
    const Case cases[] = {{true, 20.0f, 8.0f}, {true, 0.0f, 10.0f}, {false, 20.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "canMove " << c.canMove << " speed " << c.speed);
        // The instance of the round before is only 100 ms into its 500, so without the reset Play
        // would add a second one and index 0 would still be the old one.
        EffectMgr::ResetInstance();
        Play(kHit, {25, 1, 10}, 0.5f, false, false, c.canMove);
        Tick(50, c.speed);
        Tick(50, c.speed);
        Particle* p = group(kHit).Parteicles[0].get();
        EXPECT_NEAR(p->Obj()->Position().z, c.z, 1e-4f);
        EXPECT_FLOAT_EQ(p->Obj()->Position().x, 25.0f);
    }
}

TEST_F(EffectTest, TheSchedulerDrivesEffectsAtTheStreamsBaseSpeed) {
    BlockLogic::Instance()->startBockSpeed = 12.0f;
    Play(kHit, {25, 1, 10}, 0.5f, false, false, true);
    Particle* p = group(kHit).Parteicles[0].get();
    // At speed 12 the drift is 12 * 0.25 = 3. One frame is worth 0.2, so the 0.05 tolerance
    // notices a single frame missed or run twice.
    game->Frames(15);  // 0.25 s
    EXPECT_NEAR(p->Obj()->Position().z, 10.0f - 12.0f * 0.25f, 0.05f);
    EXPECT_TRUE(p->isPlaying);
    // 33 frames in total make 0.55 s, past the 0.5 s play length.
    game->Frames(18);
    EXPECT_FALSE(p->isPlaying);
    EXPECT_EQ(p->Obj()->Position(), platform::kParkPosition);
    // BlockLogic is a singleton, so the speed is put back to zero rather than left for later code.
    BlockLogic::Instance()->startBockSpeed = 0.0f;
}

TEST_F(EffectTest, HidingStopsOnlyTheFirstPlayingInstance) {
    mgr().HideEffect(EffectType::BS_Effect_GunSpeed_001);  // never played: no group made
    EXPECT_EQ(mgr().GetEffects(EffectType::BS_Effect_GunSpeed_001), nullptr);

    Play(kHit, {24, 1, 10}, 1.0f);
    Play(kHit, {25, 1, 10}, 1.0f);
    Effects& g = group(kHit);
    // Each call stops one instance, the first still playing in Parteicles order, so two calls are
    // needed to stop both.
    mgr().HideEffect(kHit);
    EXPECT_FALSE(g.Parteicles[0]->isPlaying);
    EXPECT_TRUE(g.Parteicles[1]->isPlaying);
    mgr().HideEffect(kHit);
    mgr().HideEffect(kHit);  // none left playing: nothing happens
    EXPECT_FALSE(g.Parteicles[1]->isPlaying);

    // A hidden instance played again lasts its whole new time.
    Play(kHit, {25, 1, 10}, 0.3f);
    // 290 ms falls short of the new 300 ms and 310 ms passes it, so no time from the earlier play
    // is counted.
    Tick(290);
    EXPECT_TRUE(g.Parteicles[0]->isPlaying);
    Tick(20);
    EXPECT_FALSE(g.Parteicles[0]->isPlaying);
}

TEST_F(EffectTest, AMissingTemplateIsLoggedOnceAndLeavesNoInstance) {
    testing_support::LogCapture log;
    constexpr EffectType missing = EffectType::BS_Effect_Bomb_002;
    Play(missing, {25, 1, 10}, 0.5f);
    // Taken as a baseline, since one failed load may log the path more than once. The second play
    // must add nothing to it.
    const size_t first = log.Count("Prefabs/Effects/3DEffect/BS_Effect_Bomb_002");
    EXPECT_GE(first, 1u);
    Play(missing, {25, 1, 10}, 0.5f);
    Tick(16);
    // The group is made even when its template fails to load; it just stays empty.
    Effects& g = group(missing);
    EXPECT_TRUE(g.Parteicles.empty());
    EXPECT_TRUE(g.ActivateParteicles.empty());
    EXPECT_EQ(log.Count("Prefabs/Effects/3DEffect/BS_Effect_Bomb_002"), first);
    // Other kinds play on.
    Play(kHit, {25, 1, 10}, 0.5f);
    EXPECT_EQ(group(kHit).Parteicles.size(), 1u);
}

TEST_F(EffectTest, AnInstanceWhoseNodeWentIsReplacedNotReplayed) {
    Play(kHit, {25, 1, 10}, 0.5f);
    Effects& g = group(kHit);
    // Destroys the node but not the Particle record that points to it, so the manager has to
    // notice the loss by itself.
    g.Parteicles[0]->Obj()->Destroy();
    Tick(16);
    Play(kHit, {24, 1, 10}, 0.5f);
    // A count of 1 shows that the dead record was removed, not kept beside its replacement.
    ASSERT_EQ(g.Parteicles.size(), 1u);
    ASSERT_NE(g.Parteicles[0]->Obj(), nullptr);
    EXPECT_EQ(g.Parteicles[0]->Obj()->Position(), glm::vec3(24, 1, 10));
    EXPECT_EQ(g.ActivateParteicles.size(), 1u);
}

TEST_F(EffectTest, EveryPlayedEffectLoadsCleanlyAndIsShort) {
    struct Played {
        EffectType type;
        float maxParticleSeconds;  // how long what it emits may live
    };
    std::vector<Played> played;
    // The numbers follow EffectType's order: families 3, 4 and 5 give values 9 to 20, and the two
    // loops after this give 21 to 24 and 37 to 40. Reordering the enum changes which effects are
    // tested here.
    for (int family : {3, 4, 5}) {
        for (int v = 0; v < 4; ++v) {
            played.push_back({static_cast<EffectType>(9 + (family - 3) * 4 + v), 0.5f});
        }
    }
    for (int v = 0; v < 4; ++v) played.push_back({static_cast<EffectType>(21 + v), 0.5f});
    for (int v = 0; v < 4; ++v) played.push_back({static_cast<EffectType>(37 + v), 0.5f});
    played.push_back({EffectType::BS_Effect_Money_001, 1.0f});
    played.push_back({EffectType::BT_UIEF_Conversion_001, 2.0f});
    played.push_back({EffectType::BS_UIEffect_Fireworks_001, 10.0f});
    played.push_back({EffectType::BS_UIEffect_Fireworks_002, 10.0f});
    played.push_back({EffectType::BT_UIEF_Diamond_001, 0.5f});
    played.push_back({EffectType::BT_UIEF_Bar_006, 5.0f});

    testing_support::LogCapture log;
    for (const Played& p : played) {
        SCOPED_TRACE(std::string(EffectTypeName(p.type)));
        Play(p.type, {25, 2, 8}, 0.5f);
        Effects& g = group(p.type);
        ASSERT_EQ(g.Parteicles.size(), 1u);
        std::vector<platform::fx::ParticleSystem*> systems;
        g.Parteicles[0]->Obj()->GetComponentsInChildren(systems);
        for (auto* s : systems) {
            EXPECT_LE(s->startLifetime.max, p.maxParticleSeconds) << s->GetNode()->Name();
            // A system that started by itself would also play on an instance made with loadFirst,
            // which has to stay parked and silent.
            EXPECT_FALSE(s->playOnAwake) << s->GetNode()->Name();
        }
    }
    // The capture opened before the loop, so an error logged while loading or playing one of the
    // effects fails the test.
    EXPECT_EQ(log.Errors(), 0u);
}

}  // namespace
