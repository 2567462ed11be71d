/*
 * Keeps a hand model per weapon, shows the chosen one, and places, tilts and swings it. LoadHand
 * builds a model, TakeHand makes it current by refreshing the handles and component pointers the
 * other methods use, and InitEffectType then brings the flash to it, so that order must hold.
 * Hands out of use stay in swordDic, parked far away. The tilt in originY is shared by all hands
 * and applied again to each one taken.
 */
#include "player/Sword.h"

#include <cmath>

#include <fmt/format.h>

#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/fx/Animator.h"
#include "platform/fx/FxRuntime.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Camera.h"
#include "player/Bullet.h"
#include "player/LineRebdererAni.h"
#include "player/SwordAnimator.h"
#include "ui/SongViewCtrl.h"

namespace {
constexpr int32_t kFirstHand = 1;
constexpr int32_t kFlashEffectType = 2;
constexpr float kHandDepth = 0.7f;
constexpr glm::vec3 kFlashHidden{5000.0f, 5000.0f, 5000.0f};
}  // namespace

std::string Sword::HandPath(int32_t index) { return handPath + fmt::format("{:03d}", index); }

Sword::Sword() {
    RegisterLineRebdererAniLoader();
    mainCamera = CommonComs::MainCamera;
    if (platform::Node* hand = LoadHand(kFirstHand)) {
        swordDic[kFirstHand] = hand->Handle();
        TakeHand(hand);
    }
    InitEffectType();
}

platform::Node* Sword::LoadHand(int32_t index) {
    if (!CommonComs::MainObj) {
        platform::LogError("sword", "no main object to hold the hand");
        return nullptr;
    }
    std::string path = HandPath(index);
    std::shared_ptr<platform::Template> prefab;
    // Looking for the file first lets a weapon without a model go on to the hand 1 fallback below.
    if (platform::FindResource(path, {".json"})) prefab = LoadMgr::Load<platform::Template>(path);
    if (!prefab && index != kFirstHand) {
        platform::Logf(platform::LogLevel::Warning, "sword", "weapon {} has no hand model; using hand {}",
                       index, kFirstHand);
        prefab = LoadMgr::Load<platform::Template>(HandPath(kFirstHand));
    }
    if (!prefab) {
        platform::Logf(platform::LogLevel::Error, "sword", "no hand model for weapon {}", index);
        return nullptr;
    }
    platform::Node* hand = prefab->Instantiate(CommonComs::MainObj, false);
    hand->SetPosition(originPos);
    // Behaviours are not copied with a template: each hand gets its own.
    if (auto* handAnimator = hand->GetComponent<platform::fx::Animator>())
        SwordAnimator::AttachTo(*handAnimator);
    return hand;
}

void Sword::TakeHand(platform::Node* hand) {
    swordObj = hand->Handle();
    swordTrans = hand->Handle();
    hand->SetPosition(originPos);
    // The animator and particle pointers belong to this hand and cannot tell when it is destroyed,
    // so PlayAttackAnimation tests the matching handles beside them. Replace pointers and handles
    // together.
    animator = hand->GetComponent<platform::fx::Animator>();
    platform::Node* trail = hand->Find(trailPath);
    partTrans = trail ? trail->Handle() : platform::NodeHandle();
    particleSystem = trail ? trail->GetComponent<platform::fx::ParticleSystem>() : nullptr;
    platform::Node* point = hand->Find(flashPath);
    flashPoint = point ? point->Handle() : platform::NodeHandle();
    ApplyRotation();
}

void Sword::ChangeSwordByIndex(int32_t index) {
    // Hidden by moving it away, not destroyed, so a later switch back finds it in swordDic.
    // Choosing the current index again is harmless: TakeHand puts the hand back.
    if (platform::Node* current = swordObj.Get()) current->SetPosition(hidePos);
    platform::Node* hand = nullptr;
    if (auto it = swordDic.find(index); it != swordDic.end()) hand = it->second.Get();
    if (!hand) {
        hand = LoadHand(index);
        if (!hand) {
            // Nothing to show: keep the hand in use rather than none.
            if (platform::Node* current = swordObj.Get()) current->SetPosition(originPos);
            return;
        }
        // A fallback copy of hand 1 is stored under the requested id too, so the next switch to
        // that weapon neither loads nor warns while the copy lives.
        swordDic[index] = hand->Handle();
    }
    curIndex = index;
    TakeHand(hand);
    InitEffectType();
}

void Sword::PlayAttackAnimation() {
    if (!animator || !swordObj) return;
    platform::fx::SetTrailEmission(true);
    // The upper bound is exclusive, giving 1 to 5. Zero is left out because it means no swing;
    // SwordAnimator writes it back when the swing ends.
    animationState = platform::RandomRange(1, 6);
    SetLongState(true);
    animator->SetInteger("attack", animationState);
    if (particleSystem && partTrans) {
        // Clearing first removes what is left of the previous swing's trail when hits follow
        // closely.
        particleSystem->Stop(false, platform::fx::StopBehavior::StopEmittingAndClear);
        particleSystem->Play(false);
    }
}

void Sword::SetLongState(bool state) {
    if (animator && swordObj) animator->SetBool("long", state);
}

void Sword::MovePos(const glm::vec3& p) {
    // Read afresh: the hand outlives a torn-down world in tests, the global is cleared with it.
    mainCamera = CommonComs::MainCamera;
    platform::Node* hand = swordTrans.Get();
    if (!hand || !mainCamera) return;
    const glm::vec3 viewport = mainCamera->WorldToViewportPoint(p);
    // Keeps the weapon's place on screen but swaps its depth for 0.7, so the hand covers the
    // weapon in the picture while staying close to the camera.
    const glm::vec3 w = mainCamera->ViewportToWorldPoint({viewport.x, viewport.y, kHandDepth});
    if (Bullet::moveState) {
        hand->SetPosition(w);
    } else {
        hand->SetPosition({hand->Position().x, w.y, w.z});
    }
}

void Sword::ApplyRotation() {
    if (platform::Node* hand = swordTrans.Get()) hand->SetLocalEulerAngles({0.0f, originY, 0.0f});
}

void Sword::RotateValue(float value) {
    originY += value;
    // Only the side being turned towards needs a clamp: 19.5 plus 1 becomes 20, while turning back
    // from 20 is free.
    if (value > 0.0f) {
        originY = std::min(originY, limitRotateValue);
    } else {
        originY = std::max(originY, -limitRotateValue);
    }
    ApplyRotation();
}

void Sword::ResetValue() {
    if (originY != 0.0f) {
        // One degree per call towards upright. The snap below stops it from swinging around zero:
        // 3.5 goes to 2.5, 1.5, then 0.5, which becomes 0.
        originY += originY > 0.0f ? -1.0f : 1.0f;
        if (std::fabs(originY) <= 1.0f) originY = 0.0f;
    }
    ApplyRotation();
}

void Sword::ResetRotateValue() {
    // originY is left alone, so the next ApplyRotation brings the stored tilt back.
    if (platform::Node* hand = swordTrans.Get()) hand->SetLocalEulerAngles({0.0f, 1.0f, 0.0f});
}

void Sword::SetTransPostionZ(float disZ) {
    platform::Node* hand = swordTrans.Get();
    if (!hand) return;
    glm::vec3 p = hand->Position();
    p.z -= disZ;
    hand->SetPosition(p);
}

void Sword::InitEffectType() {
    const bool flashSong = SongViewCtrl::Instance()->GetEffectType() == kFlashEffectType;
    platform::Node* flash = flashEffectTrans.Get();
    if (flashSong) {
        platform::Node* point = flashPoint.Get();
        if (!point) return;
        // One flash is made on first need and then handed from hand to hand.
        if (!flash) {
            auto prefab = LoadMgr::Load<platform::Template>(effectPath);
            if (!prefab) return;
            flash = prefab->Instantiate(point, false);
            flashEffectTrans = flash->Handle();
        } else if (flash->Parent() != point) {
            flash->SetParent(point, false);
        }
        // Undoes the far offset of an earlier song without the flash, which is stored in the same
        // local position.
        flash->SetLocalPosition({0.0f, 0.0f, 0.0f});
        flash->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        flash->SetLocalScale(1.0f);
    } else if (flash) {
        flash->SetLocalPosition(kFlashHidden);
    }
}
