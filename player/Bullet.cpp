#include "player/Bullet.h"

#include "economy/SceneEquipViewCtrl.h"
#include "frame/AppLayers.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"
#include "player/CameraLogic.h"
#include "player/Equip.h"
#include "player/PlayerLogic.h"
#include "player/PreviewEquip.h"
#include "player/SceneConst.h"
#include "player/SceneMgr.h"
#include "player/Sword.h"
#include "save/EquipDataMgr.h"
#include "ui/GameRunViewCtrl.h"

namespace {

constexpr const char* kTag = "bullet";

int32_t EquippedID() { return EquipDataMgr::Instance()->data().equipID; }

}  // namespace

float Bullet::bulletLeft() { return SceneConst::leftPosX; }
float Bullet::bulletRight() { return SceneConst::rightPosX; }

// Without a model this reports the parking position, so callers need no check of their own.
glm::vec3 Bullet::Pos() const {
    platform::Node* root = GamObj.Get();
    return root ? root->Position() : platform::kParkPosition;
}

void Bullet::SetPos(const glm::vec3& pos) {
    if (platform::Node* root = GamObj.Get()) root->SetPosition(pos);
}

// Falls back to the root position when the striking point is missing.
glm::vec3 Bullet::grandSonPos() const {
    platform::Node* point = grandSon.Get();
    return point ? point->Position() : Pos();
}

glm::vec3 Bullet::grandSonLocalPos() const {
    platform::Node* point = grandSon.Get();
    return point ? point->LocalPosition() : glm::vec3(0.0f);
}

glm::vec3 Bullet::SonPos() const {
    platform::Node* child = Son.Get();
    return child ? child->LocalPosition() : glm::vec3(0.0f);
}

Equip* Bullet::LiveEquip() {
    // The records belong to PreviewEquip; one made afresh (a reset) has none of the old ones.
    bool live = false;
    if (equip && PreviewEquip::HasInstance()) {
        for (const auto& [id, record] : PreviewEquip::Instance()->equipDic)
            live = live || record.get() == equip;
    }
    if (!live) equip = nullptr;
    return equip;
}

void Bullet::ParkModel() {
    if (!LiveEquip()) return;
    // Moved out of sight but left active: a thrown model is shown by placing it, and a
    // deactivated one would stay hidden at the start line.
    if (platform::Node* root = equip->Root()) root->SetPosition(platform::kParkPosition);
    equip->StopTimeLine();
}

void Bullet::GameReady() { BulletStart(EquippedID(), false); }

void Bullet::ChangeEquip() {
    ParkModel();
    BulletStart(EquippedID(), false);
    if (equip) {
        equip->NeedChangeLayer(AppLayers::Default);
        equip->PlayTimeLine();
    }
}

void Bullet::ToPreviewEquip(int32_t equipId) {
    ParkModel();
    BulletStart(equipId, true);
    if (equip) {
        equip->NeedChangeLayer(AppLayers::Default);
        equip->PlayTimeLine();
    }
}

void Bullet::BulletStart(int32_t equipId, bool preview) {
    // The player throws the weapon they chose; the song's theme keeps the blocks, the
    // backdrop and the hit effects.
    if (Equip* record = PreviewEquip::Instance()->GetEquip(equipId)) {
        // Another weapon's model would otherwise stay wherever its last run left it.
        if (LiveEquip() && equip != record) equip->SetPosition(platform::kParkPosition);
        equip = record;
        GamObj = record->GameObj;
        Son = record->Son;
        grandSon = record->grandSon;
        if (platform::Node* point = grandSon.Get()) point->SetLocalPosition(glm::vec3(0.0f));
        record->PlayTimeLine();
    } else if (!HasModel()) {
        platform::Logf(platform::LogLevel::Error, kTag, "no model for weapon {}", equipId);
    }

    entry_.Kill();
    exit_.Kill();
    if (platform::Node* root = GamObj.Get()) platform::tween::KillTweensOf(root->Handle());
    // Through the record, so a model parked by an earlier switch is shown again.
    if (equip) {
        equip->SetPosition(readyPos());
    } else {
        SetPos(readyPos());
    }
    CameraLogic::Instance()->ResetPos();
    CameraLogic::Instance()->Back(2.0f);
    PlayerLogic::Instance()->firstMove = true;
    SceneMgr::Instance()->ChangSceneBG();

    const float z = preview ? startPos1.z : startPos2.z;
    if (platform::Node* root = GamObj.Get()) {
        entry_ =
            platform::tween::MoveZTo(root, z, 0.1f).SetEase(platform::tween::Ease::OutQuint).OnKill([this] {
                OnStartEnd();
            });
    } else {
        // Without a model the run must still reach the start line.
        entry_ = platform::tween::ValueTo(0.0f, 1.0f, 0.1f).OnKill([this] { OnStartEnd(); });
    }
}

void Bullet::OnStartEnd() {
    GameLogic* logic = GameLogic::Instance();
    if (logic->State() != GameState::GameReady) return;
    // The picker hides the guide while it is open.
    const bool picking = SceneEquipViewCtrl::HasInstance() && SceneEquipViewCtrl::Instance()->IsOpen;
    GameRunViewCtrl::Instance()->SetGuideState(BlockLogic::curGameType == GameType::Normal && !picking);
    logic->SetState(GameState::RunWait);
    // An endless replay starts without a tap.
    if (BlockLogic::curGameType == GameType::Endless) GameRunViewCtrl::Instance()->GameStart();
}

void Bullet::SetTouchPos() {
    if (HasModel()) touchPos = Pos();
}

// Adds 0.9 of the drag to the anchor, not to the current position, so repeated calls with the same
// offset do not add up. With an anchor y of 2.1 and an offset of 3, y becomes 4.8, is clamped to
// 4.5 and the result is false. Resting exactly on a vertical limit counts as reaching it, while x
// exactly on a side limit does not.
bool Bullet::MoveBullet(float offestX, float offestY, Sword* sword) {
    float x = touchPos.x + 0.9f * offestX;
    float y = touchPos.y + 0.9f * offestY;
    if (y <= bulletBottom) y = bulletBottom;
    if (y >= bulletTop) y = bulletTop;
    bool inside = true;
    if (x < bulletLeft()) {
        x = bulletLeft();
        inside = false;
    } else if (x > bulletRight()) {
        x = bulletRight();
        inside = false;
    }
    if (y >= bulletTop || y <= bulletBottom) inside = false;

    // The tilt band is 1.0 wide on the left edge and 0.8 on the right.
    if (x <= 24.2f) {
        if (sword) sword->RotateValue(-moveRate);
        moveState = false;
    } else if (x >= 26.0f) {
        if (sword) sword->RotateValue(moveRate);
        moveState = false;
    } else {
        if (sword) sword->ResetValue();
        moveState = true;
    }
    // Keeps the current z, which belongs to the entry and exit flights.
    SetPos({x, y, Pos().z});
    return inside;
}

void Bullet::PlayAnimation(int32_t state) {
    if (equip) equip->PlayAnimation(state);
}

void Bullet::BulletEnd() {
    exit_.Kill();
    if (platform::Node* root = GamObj.Get()) {
        exit_ = platform::tween::MoveZTo(root, overPos().z, 5.0f).SetEase(platform::tween::Ease::OutSine);
    } else {
        // An empty tween of the same length keeps the clock below running, so the run reaches its
        // rewards without a model.
        exit_ = platform::tween::ValueTo(0.0f, 1.0f, 5.0f);
    }
    exit_.OnStart([this] { timer = 0.0f; }).OnUpdate([this] {
        timer += static_cast<float>(platform::DeltaTime());
        // With time at 2, the rewards start two seconds into the five-second flight. The three
        // seconds left raise the timer only to about -997, well short of a second trigger.
        if (timer >= time) {
            // Far below zero: the rewards start once per flight.
            timer = -1000.0f;
            GameLogic::Instance()->RewardEnd();
        }
    });
}

// The handles are kept, so HasModel stays true and the parked model can be used again.
void Bullet::Reset() {
    if (!HasModel()) return;
    SetPos(platform::kParkPosition);
    if (platform::Node* point = grandSon.Get()) point->SetLocalPosition(glm::vec3(0.0f));
    if (platform::Node* child = Son.Get()) child->SetLocalPosition(glm::vec3(0.0f));
}
