/*
 * Turns pointer drags and held keys into movement of the thrown weapon, then tests it against
 * blocks or bonus coins and pays out score, combo, effects and track speed. Init has to run first,
 * since it makes the weapon, hand and hammer and hooks _Update into the scheduler. In a running
 * frame input moves the weapon, Hit judges the new position, and the hand follows last. Both ways
 * of steering give MoveBullet the whole displacement from an anchor, not a per-frame step, so the
 * measured offset and SetTouchPos have to be reset together.
 */
#include "player/PlayerLogic.h"

#include <cmath>

#include "frame/CommonComs.h"
#include "frame/MainScript.h"
#include "frame/TimeMgr.h"
#include "gameplay/Block.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameRunData.h"
#include "gameplay/StrikeLog.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/backend/Keys.h"
#include "platform/backend/Pointer.h"
#include "platform/device/Device.h"
#include "player/Bullet.h"
#include "player/CameraLogic.h"
#include "player/EffectMgr.h"
#include "player/Equip.h"
#include "player/Gold.h"
#include "player/GoldLogic.h"
#include "player/Hammer.h"
#include "player/SceneConst.h"
#include "player/SceneMgr.h"
#include "player/Sensitivity.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "save/UserDataCtrl.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/SongViewCtrl.h"

namespace {

// The hit effect of a swing (rows 1 to 5) in a song theme (columns 1 to 4).
constexpr EffectType kHitEffects[5][4] = {
    {EffectType::BT_EF_Target_005a, EffectType::BT_EF_Target_004a, EffectType::BT_EF_Target_003a,
     EffectType::BT_EF_Target_010a},
    {EffectType::BT_EF_Target_005b, EffectType::BT_EF_Target_004b, EffectType::BT_EF_Target_003b,
     EffectType::BT_EF_Target_010b},
    {EffectType::BT_EF_Target_005c, EffectType::BT_EF_Target_004c, EffectType::BT_EF_Target_003c,
     EffectType::BT_EF_Target_010c},
    {EffectType::BT_EF_Target_005d, EffectType::BT_EF_Target_004d, EffectType::BT_EF_Target_003d,
     EffectType::BT_EF_Target_010d},
    {EffectType::BT_EF_Target_005c, EffectType::BT_EF_Target_004c, EffectType::BT_EF_Target_003c,
     EffectType::BT_EF_Target_010c},
};

// Indexed by swing minus 1. Swing 5 has no entry here, so a coin taken on it shows only the money
// burst.
constexpr EffectType kGoldEffects[4] = {EffectType::BT_EF_TargetGold_001, EffectType::BT_EF_TargetGold_002,
                                        EffectType::BT_EF_TargetGold_003, EffectType::BT_EF_TargetGold_004};

// The entity type is tested before the cast, because chapterType exists only on Block and the
// static_cast checks nothing at run time.
bool IsCameraCue(const BlockBase* block) {
    if (block->entity_Type() != Entity_Type::Block) return false;
    return static_cast<const Block*>(block)->chapterType == ChapterEffectType::B1;
}

void PlayAt(EffectType type, const glm::vec3& pos, float seconds) {
    EffectMgr::Instance()->PlayEffect(type, EffectDimensionality::_3D, pos, glm::vec3(0.0f), seconds, false,
                                      false, true);
}

}  // namespace

// The theme picks one column of kHitEffects, and a theme outside 1 to 4 warms nothing. Rows 3 and
// 5 name the same effects, so that type is requested twice.
void PlayerLogic::WarmEffects(int effectType) {
    // A few of each at once: a hit's effect lasts half a second, a coin's money burst one.
    constexpr size_t kHits = 8;
    constexpr size_t kCoins = 5;
    // A money burst plays for 1.0 s against 0.5 s for a gold effect, so at the same coin rate
    // twice as many overlap.
    constexpr size_t kMoney = 10;
    if (effectType < 1 || effectType > 4) return;
    EffectMgr* effects = EffectMgr::Instance();
    for (const auto& row : kHitEffects) effects->Warm(row[effectType - 1], EffectDimensionality::_3D, kHits);
    for (EffectType gold : kGoldEffects) effects->Warm(gold, EffectDimensionality::_3D, kCoins);
    effects->Warm(EffectType::BS_Effect_Money_001, EffectDimensionality::_3D, kMoney);
}

// Defined here, where Bullet, Sword and Hammer are complete types; the header only declares them,
// and unique_ptr cannot delete an incomplete type.
PlayerLogic::PlayerLogic() = default;
PlayerLogic::~PlayerLogic() = default;

// May be called again: existing objects are kept, the cameras and the pixel scale are refreshed,
// and the tick is joined only when the scheduler is a different one.
void PlayerLogic::Init() {
    if (!bullet_) bullet_ = std::make_unique<Bullet>();
    if (!sword_) sword_ = std::make_unique<Sword>();
    if (!hammer_) hammer_ = std::make_unique<Hammer>();
    uiCamera = CommonComs::UICamera;
    mainCamera = CommonComs::MainCamera;
    UpdateCutScale();
    auto* time = Utils::Time::TimeMgr::Instance();
    if (!time || time == tickedBy_) return;
    // The block stream joins the tick first, so every hit test sees this frame's block positions.
    BlockLogic::Instance();
    // The callback holds a bare this pointer, so this object must outlive its registration with
    // the scheduler.
    time->AddEvent(Utils::Time::TimeState::Float, [this](int32_t t1, float t2) { _Update(t1, t2); });
    tickedBy_ = time;
}

// The track is 26.8 - 23.2 = 3.6 units wide, so a screen 1080 pixels wide gives 300 pixels per
// unit. A width of zero keeps the previous scale, which also keeps the divisor in _Update above
// zero.
void PlayerLogic::UpdateCutScale() {
    const int width = platform::Screen().width;
    if (width > 0) cutScale = static_cast<float>(width) / (SceneConst::rightPosX - SceneConst::leftPosX);
}

glm::vec3 PlayerLogic::BulletPos() const { return bullet_ ? bullet_->Pos() : platform::kParkPosition; }

float PlayerLogic::moveSpeed() const {
    // Clamped here too: the run may start before the settings screen ever looked at it.
    return ClampSensitivity(UserDataCtrl::Instance()->data().moveSpeed);
}

// Opposite keys cancel out and count as no key. Releasing the keys ends the steering, so the next
// press starts from a fresh anchor.
void PlayerLogic::SteerByKeys(float milliseconds) {
    const platform::SteerKeysState& keys = platform::SteerKeys();
    const glm::vec2 direction{(keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f),
                              (keys.up ? 1.0f : 0.0f) - (keys.down ? 1.0f : 0.0f)};
    if (direction == glm::vec2(0.0f) || !bullet_) {
        keySteering = false;
        return;
    }
    if (!keySteering) {
        keySteering = true;
        keyTravel = glm::vec2(0.0f);
        bullet_->SetTouchPos();
    }
    // Travel adds up from the anchor: at 6 units per second a 16 ms frame adds 0.096 units on each
    // pressed axis.
    keyTravel += direction * (keySpeed * milliseconds * 0.001f);
    // MoveBullet takes nine tenths of what it is given, as it does of a drag.
    if (!bullet_->MoveBullet(keyTravel.x / 0.9f, keyTravel.y / 0.9f, sword_.get())) {
        // Without this restart, travel would pile up beyond the limit and the opposite key would
        // first have to undo it before the weapon moved.
        keyTravel = glm::vec2(0.0f);
        bullet_->SetTouchPos();
    }
}

// The game state is read once, so a change made during this step takes effect in the next frame.
// The frame length only scales key steering; drags depend on position alone.
void PlayerLogic::_Update(int32_t, float frameMs) {
    const GameState s = GameLogic::Instance()->State();
    const platform::PointerState& pointer = platform::Pointer();
    if (s != GameState::RunWait && s != GameState::AdsWait && s != GameState::BlockRun &&
        s != GameState::GoldRun && s != GameState::SensitivitySet) {
        // A finger lifted while paused still ends its touch, or the next one would be measured
        // from the old anchor and the weapon would jump.
        if (pointer.released) ResesTouchState();
        return;
    }
    if (pointer.held) {
        // A touch ends this wait and resumes the run, but s still holds AdsWait, so this frame
        // neither drags nor tests hits.
        if (s == GameState::AdsWait) {
            GameRunViewCtrl::Instance()->SetGuideState(false);
            GameLogic::Instance()->GameContinue();
            ResumeHook();
        }
        const glm::vec2 p = pointer.position;
        if (firstTouch) {
            firstTouchPos = p;
            if (bullet_) bullet_->SetTouchPos();
            firstTouch = false;
        }
        // On a new touch lastPos still belongs to the previous one, so the first difference only
        // clears firstMove. No distance is lost, as later offsets are measured from firstTouchPos.
        if (p != lastPos) {
            const bool dragging = s == GameState::BlockRun || s == GameState::GoldRun;
            const bool bulletTest = !CommonComs::MainScript || CommonComs::MainScript->BulletTest;
            if (!firstMove && dragging && bulletTest && bullet_ && cutScale > 0.0f) {
                offest = p - firstTouchPos;
                // Converts pixels to world units. With sensitivity 22 and 300 pixels per unit the
                // scale is 22 * 0.1 / 300, so a 90 pixel drag asks for 0.66 units.
                const float scale = moveSpeed() * moveRateScale / cutScale;
                if (!bullet_->MoveBullet(scale * offest.x, scale * offest.y, sword_.get())) {
                    // Pushing against a limit moves the anchor, so turning back answers at once.
                    firstTouchPos = p;
                    bullet_->SetTouchPos();
                }
            } else if (!firstMove) {
                offest = p - firstTouchPos;
            }
            firstMove = false;
            lastPos = p;
        }
    }
    if (pointer.released) {
        firstMove = true;
        firstTouch = true;
    }
    const bool bulletTest = !CommonComs::MainScript || CommonComs::MainScript->BulletTest;
    // The pointer has priority over the keys. Clearing keySteering while it is held makes the keys
    // anchor at the dragged position afterwards instead of jumping back to the old one.
    if (!pointer.held && bulletTest && (s == GameState::BlockRun || s == GameState::GoldRun)) {
        SteerByKeys(frameMs);
    } else {
        keySteering = false;
    }
    // Runs after the steering so that hits are judged at this frame's weapon position.
    if (s == GameState::BlockRun || s == GameState::GoldRun) Hit(s);
    if (bullet_ && bullet_->HasModel() && sword_) sword_->MovePos(bullet_->Pos());
}

void PlayerLogic::Hit(GameState state) {
    if (state == GameState::BlockRun) {
        const std::vector<BlockBase*>& blocks = BlockLogic::Instance()->Blocks();
        // Counts only live blocks, so missed or already struck ones still in the list do not use
        // up the limit.
        int32_t tested = 0;
        // Oldest first; struck blocks stay in the list (inactive) until the stream's next step.
        for (size_t i = 0; i < blocks.size() && tested < maxBlockCheckCount; ++i) {
            BlockBase* block = blocks[i];
            if (!block || block->isMiss || !block->IsActive()) continue;
            ++tested;
            CheckBullet(block);
        }
    } else if (state == GameState::GoldRun) {
        const bool bulletTest = !CommonComs::MainScript || CommonComs::MainScript->BulletTest;
        if (!bulletTest) return;
        std::vector<Gold*>& golds = GoldLogic::Instance()->Golds;
        // A collected coin leaves the list at once: only step past a coin that stayed.
        for (size_t i = 0; i < golds.size();) {
            Gold* gold = golds[i];
            if (!gold->isMiss) CheckGoldBullet(gold);
            // The size is checked again before the comparison, because taking the last coin leaves
            // i past the end.
            if (i < golds.size() && golds[i] == gold) ++i;
        }
    }
}

// The depth difference is weapon minus block, so a block ahead gives a negative value that rises
// as it comes closer. With the weapon at z 4.6, a block at 7.6 gives -3 and starts the swing, and
// at 5.6 it gives -1 and can be hit.
void PlayerLogic::CheckBullet(BlockBase* block) {
    if (!bullet_) return;
    const glm::vec3 w = bullet_->grandSonPos();
    const glm::vec3 b = block->Pos();
    const float dz = w.z - b.z;
    const float dx = std::fabs(w.x - b.x);
    const float dy = std::fabs(w.y - b.y);
    const bool cameraCue = IsCameraCue(block);
    if (dz >= bulleDisforward && dz <= bulleDisbehind) {
        // A camera cue fires wherever the weapon is across the track, and is removed without score
        // or combo.
        if (cameraCue) {
            CameraLogic::Instance()->MoveBackCamera();
            BlockLogic::Instance()->SignRemoveBlock(block);
            return;
        }
        // A block out of reach stays in the list and is tested again next frame, so the weapon can
        // still catch it before the window closes.
        if (dx > bulletHitDisX || dy > bulletHitDisY) return;
        ++TotalBlockCount;
        NoteStrike(StrikeKind::Strike, *block);
        GameRunViewCtrl::Instance()->ShakeSlight();
        BlockLogic::Instance()->UpdateBPM();
        AddCombo(block->entity_Type() != Entity_Type::LongBlock);
        const int32_t swing = sword_ ? sword_->animationState : 1;
        const int32_t theme = SongViewCtrl::Instance()->GetEffectType();
        // Both numbers count from 1. A value outside the table skips the effect, while the strike
        // still counts.
        if (swing >= 1 && swing <= 5 && theme >= 1 && theme <= 4) {
            PlayAt(kHitEffects[swing - 1][theme - 1], b, 0.5f);
        }
        BlockLogic::Instance()->SignRemoveBlock(block);
        bullet_->PlayAnimation(swing);
        SceneMgr::Instance()->ShakeScene();
        GameLogic::Instance()->Vibrate();
        return;
    }
    if (dz >= -3.5f && dz <= -2.5f) {
        // The hand is already swinging when the block reaches the hit window.
        if (!cameraCue && dx <= bulletHitDisX && dy <= 2.0f * bulletHitDisY && sword_)
            sword_->PlayAttackAnimation();
        return;
    }
    // Called on every frame in which the block is tested at this range, so ShowEffect has to cope
    // with repeated calls.
    if (dz >= -20.0f) block->ShowEffect();
}

void PlayerLogic::CheckGoldBullet(Gold* gold) {
    if (!bullet_) return;
    const glm::vec3 w = bullet_->grandSonPos();
    const glm::vec3 g = gold->Pos();
    const float dz = w.z - g.z;
    // Coins have no vertical test.
    if (dz < -2.0f || dz > 2.0f || std::fabs(w.x - g.x) > bulletHitDisX) return;
    // Coins have no early swing band as blocks do, so the swing starts on contact.
    if (sword_) sword_->PlayAttackAnimation();
    GameRunData::Instance()->AddHitGold();
    const int32_t swing = sword_ ? sword_->animationState : 5;
    if (swing >= 1 && swing <= 4) PlayAt(kGoldEffects[swing - 1], g, 0.5f);
    PlayAt(EffectType::BS_Effect_Money_001, g, 1.0f);
    // Hit notices the removal by comparing the pointer at its index, so the coin has to leave the
    // list within this call.
    GoldLogic::Instance()->RemoveGold(gold);
    AudioMgr::Instance()->PlayOneShot(ShotName::getGold);
}

// The combo is raised before scoring, so the tenth hit in a row already earns 2 points and the
// thirtieth 3.
void PlayerLogic::AddCombo(bool doing) {
    ++combo;
    if (combo > SongMaxCombo) SongMaxCombo = combo;
    const float c = static_cast<float>(combo);
    const int points = c < middleCombo ? 1 : (c < maxCombo ? 2 : 3);
    GameRunData::Instance()->Addsorce(points);
    GameRunViewCtrl::Instance()->HitLogic();
    GameRunViewCtrl::Instance()->SetComboValue(combo, doing);
    // Below middleCombo the track speed is left as it is; ResetCombo is what brings it back to the
    // minimum.
    if (c >= maxCombo) {
        BlockLogic::Instance()->moveSpeedScale = BlockLogic::maxScale;
    } else if (c >= middleCombo) {
        BlockLogic::Instance()->moveSpeedScale = BlockLogic::middleScale;
    }
    const int32_t n = SongViewCtrl::Instance()->GetComboCount();
    // With n at 50, health is added at combo 50, 100 and so on. Testing n > 0 first prevents a
    // modulo by zero.
    if (n > 0 && combo >= n && combo % n == 0) GameRunData::Instance()->AddHealth();
}

// SongMaxCombo is kept, so a broken combo does not lower the run's record.
void PlayerLogic::ResetCombo() {
    combo = 0;
    GameRunViewCtrl::Instance()->SetComboValue(0, false);
    if (bullet_) BlockLogic::Instance()->moveSpeedScale = BlockLogic::minScale;
}

// Clears the run's statistics but not the running combo, which ResetCombo handles. The hand is
// swapped before the two resets so that they act on the one used in this run.
void PlayerLogic::GameReady() {
    // The window may have changed size since start-up.
    UpdateCutScale();
    if (bullet_) bullet_->GameReady();
    SongMaxCombo = 0;
    TotalBlockCount = 0;
    if (sword_) {
        sword_->ChangeSwordByIndex(EquipDataMgr::Instance()->data().equipID);
        sword_->SetLongState(false);
        sword_->ResetRotateValue();
    }
}

// Makes the next held frame take a new anchor, as lifting the finger does.
void PlayerLogic::ResesTouchState() {
    firstMove = true;
    firstTouch = true;
}

void PlayerLogic::SetSwordPos(float value) {
    if (sword_) sword_->SetTransPostionZ(value);
}

void PlayerLogic::HideBullet() {
    if (bullet_) bullet_->Reset();
}

void PlayerLogic::ChangeEquip() {
    if (bullet_) bullet_->ChangeEquip();
}

void PlayerLogic::PreviewEquip(int32_t equipId) {
    if (bullet_) bullet_->ToPreviewEquip(equipId);
}

void PlayerLogic::PauseHook() {
    if (bullet_ && bullet_->equip) bullet_->equip->StopTimeLine();
}

// Also called from _Update when a touch ends the AdsWait state, not only from outside.
void PlayerLogic::ResumeHook() {
    if (bullet_ && bullet_->equip) bullet_->equip->PlayTimeLine();
}

// This and the two calls below do nothing until Init has made the hammer.
void PlayerLogic::ShowHammerState(bool state) {
    if (hammer_) hammer_->ShowHammerState(state);
}

void PlayerLogic::PlayHammerAnimator() {
    if (hammer_) hammer_->PlayAnimator();
}

void PlayerLogic::PlayDiamonEffect() {
    if (hammer_) hammer_->PlayEffect();
}
