/*
 * Checks the weapon models, the hands that hold them and the ore hammer against the game's own
 * tables and prefabs. PreviewEquip is a single shared instance that hands out weapon records by
 * id; Bullet throws one of them, the stand shows one, and Sword keeps a separate set of hands
 * keyed by the same ids. Time moves either through whole game frames or through Step, which runs
 * tweens and effects alone. The current song and Bullet's moveState are shared state too, so a
 * test that sets them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "config/EquipList.h"
#include "config/Legendweapon_list.h"
#include "frame/AppLayers.h"
#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/fx/Animator.h"
#include "platform/fx/FxRuntime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Camera.h"
#include "platform/tween/Tween.h"
#include "player/Bullet.h"
#include "player/Equip.h"
#include "player/Hammer.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "tests/player/SceneWorldFixture.h"
#include "ui/SongViewCtrl.h"

namespace {

// The song decides where the hand's flash goes: with 2209 it sits on the hand in use, with 2253 it
// is parked far away. The weapon thrown must not depend on it.
constexpr int32_t kTypeOneSong = 2253;
constexpr int32_t kTypeTwoSong = 2209;

class EquipTest : public WorldTest {
  protected:
    PreviewEquip& preview() { return *PreviewEquip::Instance(); }
    // Drives tweens and animators as frames do, without the rest of the game.
    static void Step(float seconds, float frame = 1.0f / 60.0f) {
        // Rounded, not cut: 0.5 s over a float 1/60 may come out a hair under 30, and cutting
        // would drop a frame. 0.25 s makes 15 frames, 0.05 s makes 3.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) {
            platform::tween::Update(frame);
            platform::fx::Update(frame);
        }
    }
};

// From rest the first hit lifts the scale from 1.0 to 1.4. A second one that lands before the pop
// has run out starts from the scale left over and stops at the cap of 1.5.
TEST_F(EquipTest, HitsPopTheWeaponUpToTheCapAndItShrinksBack) {
    Equip* weapon = preview().GetEquip(1);
    ASSERT_NE(weapon, nullptr);
    platform::Node* root = weapon->Root();
    weapon->PlayAnimation(1);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 1.4f);
    weapon->StepPop(0.1f);
    EXPECT_LT(root->LocalScale().x, 1.4f);
    weapon->PlayAnimation(2);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 1.5f);
    // Swings count from one and the array from zero, so swing 2 plays entry 1.
    EXPECT_TRUE(weapon->particleSystemArr[1]->IsPlaying());
    // Half a second after the last hit the weapon is back at exactly 1.0; at a quarter it must
    // still be on its way.
    weapon->StepPop(0.25f);
    EXPECT_GT(root->LocalScale().x, 1.0f);
    EXPECT_LT(root->LocalScale().x, 1.5f);
    weapon->StepPop(0.25f);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 1.0f);
    EXPECT_FALSE(weapon->IsPopping());
    weapon->PlayAnimation(0);  // no swing: the pop alone, nothing indexed
    // Past the last of a model's five hit effects, so this must not index either. Both calls still
    // pop: 1.0 to 1.4, then up to the cap of 1.5.
    weapon->PlayAnimation(9);
    EXPECT_FLOAT_EQ(root->LocalScale().x, 1.5f);
}

TEST_F(EquipTest, TheSchedulerShrinksThePop) {
    Equip* weapon = preview().GetEquip(1);
    ASSERT_NE(weapon, nullptr);
    weapon->PlayAnimation(3);
    // Nobody calls StepPop here; the game's own frames have to. At sixty a second, 15 frames are a
    // quarter of a second and the 16 after them pass the half second that the pop lasts.
    game->Frames(15);
    const float half = weapon->Root()->LocalScale().x;
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, 1.4f);
    game->Frames(16);
    EXPECT_FLOAT_EQ(weapon->Root()->LocalScale().x, 1.0f);
}

TEST_F(EquipTest, TheSpinSurvivesTheRootsTweensBeingKilled) {
    Equip* weapon = preview().GetEquip(2);
    ASSERT_NE(weapon, nullptr);
    platform::Node* root = weapon->Root();
    // Other code may clear the tweens bound to a root, so the idle spin must not be one of them,
    // or the weapon would stand still from then on.
    platform::tween::KillTweensOf(root->Handle());
    const glm::quat before = root->LocalRotation();
    Step(0.5f);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made since, whatever
    // way the model faced at first. Step(0.5f) runs 30 frames, hence 30 degrees, with room for one
    // frame more or less.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * root->LocalRotation()));
    EXPECT_NEAR(turned, 30.0f, 1.5f);  // one degree a frame
}

TEST_F(EquipTest, ThrownModelsComeFromTheTableOrFallBackToWeaponOne) {
    struct Case {
        const char* model;
        int32_t id;
        bool warned;
    };
    const Case cases[] = {
        {"JingleBell01", 1, false},  {"Comet01", 3, false}, {"Excalibur01", 15803, false},
        {"PrismStar01", 4, false},    // named by the legendary table only (theme 4's weapon)
        {"JingleBell01", 999, true},  // no row anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh capture for each row keeps the counts apart. GetEquip runs twice before the
        // warnings are counted, so id 999 must warn on the first call only and come from the cache
        // on the second.
        testing_support::LogCapture log;
        Equip* weapon = preview().GetEquip(c.id);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->Root()->Name(), c.model);
        EXPECT_EQ(preview().GetEquip(c.id), weapon);  // cached
        EXPECT_EQ(log.Count("showing weapon 1"), c.warned ? 1u : 0u);
        EXPECT_EQ(log.Errors(), 0u);
        EXPECT_NE(weapon->grandSon.Get(), nullptr);
    }
    EXPECT_EQ(PreviewEquip::ModelName(4, false), "PrismStar01");
    EXPECT_EQ(PreviewEquip::ModelName(2015, true), "MjolnirStand01");
}

TEST_F(EquipTest, TheThrownWeaponIsTheEquippedOneWhateverTheSong) {
    struct Case {
        int32_t song;
        int32_t equipped;
        const char* model;
    };
    // Back to the first weapon last: a model parked by a switch must be shown again.
    const Case cases[] = {{kTypeOneSong, 1, "JingleBell01"},
                          {kTypeTwoSong, 1, "JingleBell01"},
                          {kTypeOneSong, 2000, "ThrowingAxe01"},
                          {kTypeTwoSong, 15803, "Excalibur01"},
                          {kTypeTwoSong, 1, "JingleBell01"}};
    // One bullet lives through all rows, so each change of weapon is a real switch from the one
    // before.
    Bullet bullet;
    Equip* before = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SongViewCtrl::Instance()->curSongID = c.song;
        EquipDataMgr::Instance()->Equipped(c.equipped);
        bullet.GameReady();
        ASSERT_NE(bullet.equip, nullptr);
        EXPECT_EQ(bullet.equip->Root()->Name(), c.model);
        EXPECT_TRUE(bullet.equip->Root()->ActiveInHierarchy());
        EXPECT_EQ(bullet.GamObj.Get(), bullet.equip->Root());
        // Skipped on the first row, which has nothing before it, and on the second, where the song
        // changes but weapon 1 stays: the weapon in use must not be parked. A real switch both
        // moves the old model away and turns it off.
        if (before && before != bullet.equip) {
            EXPECT_EQ(before->Root()->Position(), platform::kParkPosition);
            EXPECT_FALSE(before->Root()->ActiveSelf());
        }
        before = bullet.equip;
    }
    // The picker's choice is thrown while it is open.
    bullet.ToPreviewEquip(2028);
    EXPECT_EQ(bullet.equip->Root()->Name(), "Shuriken01");
    EXPECT_TRUE(bullet.equip->Root()->ActiveInHierarchy());
    SongViewCtrl::Instance()->curSongID = 0;
}

TEST_F(EquipTest, EveryModelTheTablesNameLoadsWithoutFallingBack) {
    std::vector<std::pair<int32_t, bool>> named;  // id, stand
    for (const EquipList* row : EquipListMgr::Instance()->GetData()) {
        named.emplace_back(row->id, false);
        // Rows of this table name two models, one to throw and one for the stand. Legendary rows
        // are tried as thrown weapons only.
        named.emplace_back(row->id, true);
    }
    for (const Legendweapon_list* row : LegendweaponMgr::Instance()->GetData()) named.emplace_back(row->id, false);
    for (const auto& [id, stand] : named) {
        SCOPED_TRACE(PreviewEquip::ModelName(id, stand));
        testing_support::LogCapture log;
        Equip* weapon = stand ? preview().CreateEquip(id, true) : preview().GetEquip(id);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->Root()->Name(), PreviewEquip::ModelName(id, stand));
        // The text stops before the id, so a fallback to any weapon would be counted.
        EXPECT_EQ(log.Count("showing weapon"), 0u);
        EXPECT_EQ(log.Errors(), 0u);
    }
}

TEST_F(EquipTest, TheStandShowsOneWeaponAndParksTheOneBefore) {
    preview().ShowEquip(2, {}, {});
    Equip* first = preview().NowEquip;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Root()->Name(), "BullseyeStand01");
    EXPECT_EQ(first->Root()->Position(), glm::vec3(1, 4, 0.2f));
    EXPECT_EQ(first->Root()->Layer(), AppLayers::Effect2D);
    EXPECT_TRUE(first->effectObj.Get()->ActiveSelf());
    // swordTrans has to follow the weapon on show, since code that turns or moves the model goes
    // through it.
    EXPECT_EQ(preview().swordTrans.Get(), first->grandSon.Get());

    preview().ShowEquip(2, {}, {});  // again: stays where it stands
    EXPECT_EQ(preview().NowEquip, first);
    EXPECT_EQ(first->Root()->Position(), glm::vec3(1, 4, 0.2f));

    preview().ShowEquip(2015, {}, {});
    // Parking undoes what showing did: the place, the layer and the stand effect. A model left on
    // the effect layer would be drawn with the wrong layer the next time it is thrown.
    EXPECT_EQ(first->Root()->Position(), platform::kParkPosition);
    EXPECT_EQ(first->Root()->Layer(), AppLayers::Default);
    EXPECT_FALSE(first->effectObj.Get()->ActiveSelf());
    Equip* second = preview().NowEquip;
    EXPECT_EQ(preview().lastEquipID, 2015);

    preview().HideEquip();
    EXPECT_EQ(second->Root()->Position(), platform::kParkPosition);
    EXPECT_FALSE(second->Root()->ActiveSelf());
    // Without an id the weapon hidden last comes back: the same record, at the same place and on
    // the effect layer again.
    preview().ShowEquip();
    EXPECT_EQ(second->Root()->Position(), glm::vec3(1, 4, 0.2f));
    EXPECT_TRUE(second->Root()->ActiveSelf());
    EXPECT_EQ(second->Root()->Layer(), AppLayers::Effect2D);
}

// The node pointers tell reuse from rebuilding: going back to a weapon must give the very node
// made for it earlier. The hand taken off is not destroyed but moved to hidePos.
TEST_F(EquipTest, HandsAreCachedPerWeaponAndAMissingOneIsHandOnes) {
    Sword sword;
    platform::Node* first = sword.swordObj.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "BT_RightHand_001");
    EXPECT_EQ(first->Position(), Sword::originPos);

    sword.ChangeSwordByIndex(2015);
    platform::Node* second = sword.swordObj.Get();
    EXPECT_EQ(second->Name(), "BT_RightHand_2015");
    EXPECT_EQ(first->Position(), Sword::hidePos);
    EXPECT_NE(sword.particleSystem, nullptr);
    EXPECT_NE(sword.flashPoint.Get(), nullptr);

    sword.ChangeSwordByIndex(1);
    EXPECT_EQ(sword.swordObj.Get(), first);
    EXPECT_EQ(second->Position(), Sword::hidePos);
    EXPECT_EQ(first->Position(), Sword::originPos);
    sword.ChangeSwordByIndex(2015);
    EXPECT_EQ(sword.swordObj.Get(), second);
    // Four hands were put on in turn, but only weapons 1 and 2015 have entries.
    EXPECT_EQ(sword.swordDic.size(), 2u);

    testing_support::LogCapture log;
    sword.ChangeSwordByIndex(7);
    EXPECT_EQ(sword.swordObj.Get()->Name(), "BT_RightHand_001");
    EXPECT_NE(sword.swordObj.Get(), first);  // a hand of its own, made from hand 1's model
    EXPECT_EQ(log.Count("weapon 7 has no hand model"), 1u);
    // The id is padded to at least three digits, so 7 becomes 007 and 15810 stays as it is. The
    // path is built without a look at whether such a model exists.
    EXPECT_EQ(Sword::HandPath(7), "Prefabs/Equips/BT_RightHand_007");
    EXPECT_EQ(Sword::HandPath(15810), "Prefabs/Equips/BT_RightHand_15810");
}

TEST_F(EquipTest, TiltClampsAtTwentyAndStraightensOneDegreeAtATime) {
    Sword sword;
    for (int i = 0; i < 25; ++i) sword.RotateValue(-1.0f);
    EXPECT_FLOAT_EQ(sword.originY, -20.0f);
    // Eighteen steps take -20 to -2. The next one lands on 0, not on -1: the last two degrees go
    // in one step, so the tilt settles exactly upright.
    for (int i = 0; i < 18; ++i) sword.ResetValue();
    EXPECT_FLOAT_EQ(sword.originY, -2.0f);
    sword.ResetValue();
    EXPECT_FLOAT_EQ(sword.originY, 0.0f);
    for (int i = 0; i < 30; ++i) sword.RotateValue(1.0f);
    EXPECT_FLOAT_EQ(sword.originY, 20.0f);
    EXPECT_NEAR(sword.swordObj.Get()->LocalEulerAngles().y, 20.0f, 1e-3f);
    // The tilt is held twice, in originY and in the node's own angle. This call sets the node to
    // one degree and leaves originY at 20.
    sword.ResetRotateValue();
    EXPECT_FLOAT_EQ(sword.originY, 20.0f);
    EXPECT_NEAR(sword.swordObj.Get()->LocalEulerAngles().y, 1.0f, 1e-3f);
}

TEST_F(EquipTest, TheHandFollowsTheWeaponInFrontOfTheCamera) {
    Sword sword;
    platform::Camera* camera = CommonComs::MainCamera;
    platform::Node* hand = sword.swordObj.Get();
    struct Case {
        bool centralBand;
        glm::vec3 weapon;
    };
    // The central band goes first and carries the hand along in x; the second weapon lies
    // elsewhere in x, so a hand that wrongly followed it would show.
    for (const Case& c : {Case{true, {24.0f, 2.0f, 2.8f}}, Case{false, {26.5f, 3.0f, 2.8f}}}) {
        SCOPED_TRACE(c.centralBand);
        Bullet::moveState = c.centralBand;
        const float xBefore = hand->Position().x;
        sword.MovePos(c.weapon);
        const glm::vec3 viewport = camera->WorldToViewportPoint(c.weapon);
        // The hand is put on the line from the camera through the weapon, 0.7 in front of the
        // camera: it covers the same spot on the screen however far off the weapon is.
        const glm::vec3 at = camera->ViewportToWorldPoint({viewport.x, viewport.y, 0.7f});
        EXPECT_NEAR(hand->Position().y, at.y, 1e-4f);
        EXPECT_NEAR(hand->Position().z, at.z, 1e-4f);
        EXPECT_NEAR(hand->Position().x, c.centralBand ? at.x : xBefore, 1e-4f);
    }
    Bullet::moveState = false;
    const float z = hand->Position().z;
    // The value is taken off z, not assigned: 0.5 moves the hand back by half a unit.
    sword.SetTransPostionZ(0.5f);
    EXPECT_FLOAT_EQ(hand->Position().z, z - 0.5f);
}

TEST_F(EquipTest, ASwingPlaysThroughAndEndsItsTrail) {
    Sword sword;
    Step(0.1f);
    sword.PlayAttackAnimation();
    ASSERT_NE(sword.animator, nullptr);
    // The swing is picked within one to five, so the test reads which one it was and holds the
    // later state name against it.
    const int swing = sword.animator->GetInteger("attack");
    EXPECT_GE(swing, 1);
    EXPECT_LE(swing, 5);
    EXPECT_EQ(swing, sword.animationState);
    EXPECT_TRUE(sword.animator->GetBool("long"));
    EXPECT_TRUE(platform::fx::TrailEmission());
    // Setting the parameter does not change the state by itself; the animator moves on in its
    // update, so a few frames must pass first.
    Step(0.05f);
    EXPECT_EQ(sword.animator->CurrentState().name, "Attack" + std::to_string(swing));
    // By 0.45 s the swing has cleared its own parameter and stopped the trail. The animator then
    // needs some frames more to reach Idle, so that is checked last.
    Step(0.4f);
    EXPECT_EQ(sword.animator->GetInteger("attack"), 0);
    EXPECT_FALSE(platform::fx::TrailEmission());
    Step(0.05f);
    EXPECT_EQ(sword.animator->CurrentState().name, "Idle");
}

TEST_F(EquipTest, TheFlashSitsOnTheHandOnlyForTypeTwoSongs) {
    // Set before the Sword is made, because its constructor already places the flash by the
    // current song.
    SongViewCtrl::Instance()->curSongID = kTypeTwoSong;
    Sword sword;
    platform::Node* flash = sword.flashEffectTrans.Get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->Parent(), sword.flashPoint.Get());
    EXPECT_EQ(flash->LocalPosition(), glm::vec3(0));
    sword.ChangeSwordByIndex(2015);  // moves with the hand in use
    EXPECT_EQ(flash->Parent(), sword.flashPoint.Get());
    EXPECT_TRUE(flash->IsChildOf(sword.swordObj.Get()));
    EXPECT_EQ(sword.swordObj.Get()->Name(), "BT_RightHand_2015");

    SongViewCtrl::Instance()->curSongID = kTypeOneSong;
    // The same flash node is used throughout; for this song it is sent far out of view instead of
    // being destroyed, so a later song can bring it back.
    sword.ChangeSwordByIndex(1);
    EXPECT_EQ(flash->LocalPosition(), glm::vec3(5000, 5000, 5000));
    SongViewCtrl::Instance()->curSongID = 0;
}

// Counts the ore screen's strike messages.
class StrikeListener : public IEventLister {
  public:
    // The span looks into this object's own array, so the listener must stay alive for as long as
    // it is registered.
    std::span<const uint16_t> msgIds() const override { return ids; }
    void ProcessEvent(const MessageBody& message) override { received.push_back(message.msgId); }
    std::array<uint16_t, 2> ids{MsgId(OreViewMes::PlayEffect), MsgId(OreViewMes::AnimationDone)};
    std::vector<uint16_t> received;
};

TEST_F(EquipTest, TheHammerStrikesOnceAndReportsItsTiming) {
    StrikeListener listener;
    // Registered before the hammer exists, so that a message sent while it is built or hidden
    // would be caught by the empty check below.
    listener.RegistEventListen(&listener);
    Hammer hammer;
    ASSERT_NE(hammer.hammerObj.Get(), nullptr);
    EXPECT_EQ(hammer.hammerObj.Get()->Position(), Hammer::hidePos);
    EXPECT_FALSE(hammer.hammerObj.Get()->ActiveSelf());
    Step(1.0f);  // hidden during a song: silent
    hammer.ShowHammerState(true);
    EXPECT_TRUE(hammer.hammerObj.Get()->ActiveSelf());
    EXPECT_EQ(hammer.hammerObj.Get()->Position(), Hammer::originPos);
    EXPECT_EQ(hammer.oreObj.Get()->Position(), Hammer::orePos);
    Step(2.0f);  // idling sends nothing
    EXPECT_TRUE(listener.received.empty());

    hammer.PlayAnimator();
    EXPECT_EQ(hammer.GetAnimatorState(), 1);
    // The effect message must have come by 0.4 s, once only, and the done message by 0.6 s. The
    // state stays 1 from the strike until the swing has ended.
    Step(0.25f);
    Step(0.15f);
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0], MsgId(OreViewMes::PlayEffect));
    Step(0.2f);
    ASSERT_EQ(listener.received.size(), 2u);
    EXPECT_EQ(listener.received[1], MsgId(OreViewMes::AnimationDone));
    EXPECT_EQ(hammer.GetAnimatorState(), 0);

    hammer.ShowHammerState(false);
    EXPECT_EQ(hammer.oreObj.Get()->Position().x, Hammer::hidePos.x);
    // The listener is a local; left registered, it would be called after it is gone.
    listener.UnRegistEventListen(&listener);
}

TEST_F(EquipTest, ARecordOrHandWhoseModelWentDoesNothingAndIsMadeAgain) {
    Equip* weapon = preview().GetEquip(2);
    ASSERT_NE(weapon, nullptr);
    weapon->PlayAnimation(1);
    // The record outlives its model here, as when a scene is torn down. Each call below has to
    // look for the node first and do nothing when it is gone.
    weapon->Root()->Destroy();
    weapon->PlayAnimation(2);
    weapon->StepPop(0.1f);
    weapon->SetPosition({25, 2, 3});
    weapon->SetParticleState(true);
    weapon->NeedChangeLayer(AppLayers::Effect2D);
    weapon->PlayTimeLine();
    Step(0.2f);  // its spin finds nothing to turn
    // The cache still knows id 2, but its model is dead; handing that entry out unchecked would
    // give a weapon with no root.
    Equip* again = preview().GetEquip(2);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->Root(), nullptr);
    EXPECT_EQ(again->Root()->Name(), "Bullseye01");

    Sword sword;
    sword.ChangeSwordByIndex(2015);
    sword.swordObj.Get()->Destroy();
    sword.PlayAttackAnimation();
    sword.MovePos({25, 2, 3});
    sword.RotateValue(1.0f);
    sword.SetTransPostionZ(1.0f);
    Step(0.3f);
    // The id is the one already in use, so a shortcut for an unchanged weapon must still notice
    // that its hand is gone.
    sword.ChangeSwordByIndex(2015);
    ASSERT_NE(sword.swordObj.Get(), nullptr);
    EXPECT_EQ(sword.swordObj.Get()->Name(), "BT_RightHand_2015");
}

// The names of a node's children, in order.
std::vector<std::string> ChildNames(const platform::Node& node) {
    // Direct children only. Their order counts, since the lists are compared element by element.
    std::vector<std::string> names;
    for (size_t i = 0; i < node.ChildCount(); ++i) names.push_back(node.Child(i)->Name());
    return names;
}

TEST_F(EquipTest, EveryHandWearsItsOwnWeaponSoNoTwoHandsLookAlike) {
    std::set<std::vector<std::string>> looks;
    for (EquipList* row : EquipListMgr::Instance()->GetData()) {
        SCOPED_TRACE(row->id);
        auto hand = LoadMgr::Load<platform::Template>(Sword::HandPath(row->id));
        auto thrown = LoadMgr::Load<platform::Template>("Prefabs/Equips/" + row->name);
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(thrown, nullptr);
        const platform::Node* worn = hand->Prototype().Find("BT_HandPoint_001/Bone002/WristWeapon");
        const platform::Node* model = thrown->Prototype().Find("BulletChild/BulletGrandson/Model");
        ASSERT_NE(worn, nullptr);
        ASSERT_NE(model, nullptr);
        // The badge behind it, then the same parts as the weapon thrown, without its halo.
        std::vector<std::string> parts = ChildNames(*worn);
        // Two entries are dropped below, so three are needed for at least one weapon part to be
        // left.
        ASSERT_GE(parts.size(), 3u);
        EXPECT_EQ(parts[0], "Backing");
        parts.erase(parts.begin(), parts.begin() + 2);
        std::vector<std::string> want = ChildNames(*model);
        // The hand's copy has no halo, so it comes off the expected list before the two are
        // compared.
        std::erase(want, "Halo");
        EXPECT_EQ(parts, want);
        looks.insert(parts);
    }
    // Hands with the same part list collapse into one entry of the set, which would leave it
    // smaller than the table.
    EXPECT_EQ(looks.size(), EquipListMgr::Instance()->GetData().size());
}

TEST_F(EquipTest, EveryWeaponRowHasItsModelsAndHand) {
    testing_support::LogCapture log;
    for (EquipList* row : EquipListMgr::Instance()->GetData()) {
        SCOPED_TRACE(row->id);
        for (const std::string& name : {row->name, row->showName}) {
            auto prefab = LoadMgr::Load<platform::Template>("Prefabs/Equips/" + name);
            ASSERT_NE(prefab, nullptr) << name;
            EXPECT_EQ(prefab->ErrorCount(), 0);
            const platform::Node& root = prefab->Prototype();
            EXPECT_EQ(root.Name(), name);
            // Thrown and stand models share this layout: the hit effects hang two first children
            // below BulletGrandson. There must be exactly five, as many as there are swings, and a
            // node without a particle system would leave a swing with nothing to play.
            const platform::Node* hits = root.Find("BulletChild/BulletGrandson");
            ASSERT_NE(hits, nullptr);
            ASSERT_GE(hits->ChildCount(), 1u);
            ASSERT_GE(hits->Child(0)->ChildCount(), 1u);
            hits = hits->Child(0)->Child(0);
            ASSERT_EQ(hits->ChildCount(), 5u);
            for (size_t i = 0; i < 5; ++i) {
                EXPECT_NE(hits->Child(i)->GetComponent<platform::fx::ParticleSystem>(), nullptr);
            }
        }
        auto hand = LoadMgr::Load<platform::Template>(Sword::HandPath(row->id));
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->ErrorCount(), 0);
        EXPECT_NE(hand->Prototype().GetComponent<platform::fx::Animator>(), nullptr);
        EXPECT_NE(hand->Prototype().Find(Sword::trailPath), nullptr);
        EXPECT_NE(hand->Prototype().Find(Sword::flashPath), nullptr);
    }
    // No table names these, so the loop above does not reach them: the hammer, the ore it strikes
    // and the weapon flash.
    for (const char* path : {"Prefabs/Equips/BT_RightHand_Hammer1", "Prefabs/Models/BT_Diggings_001",
                             "Prefabs/Effects/3DEffect/BT_EF_WeaponFlash_001"}) {
        auto prefab = LoadMgr::Load<platform::Template>(path);
        ASSERT_NE(prefab, nullptr) << path;
        EXPECT_EQ(prefab->ErrorCount(), 0) << path;
    }
    EXPECT_EQ(log.Errors(), 0u);
}

}  // namespace
