#include "player/Hammer.h"

#include <memory>

#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "platform/core/Log.h"
#include "platform/fx/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/tween/TransformTweens.h"
#include "player/EffectMgr.h"
#include "player/HammerAnimator.h"

Hammer::Hammer() {
    if (!CommonComs::MainObj) {
        platform::LogError("hammer", "no main object to hold the hammer");
        return;
    }
    if (auto prefab = LoadMgr::Load<platform::Template>(hammerPath + "1")) {
        platform::Node* hammer = prefab->Instantiate(CommonComs::MainObj, false);
        hammer->SetLayerRecursive(platform::kLayerOre);
        hammerObj = hammer->Handle();
        animator = hammer->GetComponent<platform::fx::Animator>();
        // Only the strike is timed: the idle sway must not send strike messages.
        if (animator) HammerAnimator::AttachTo(*animator, "Strike");
    }
    if (auto prefab = LoadMgr::Load<platform::Template>(orePath)) {
        platform::Node* ore = prefab->Instantiate(CommonComs::MainObj, false);
        ore->SetLayerRecursive(platform::kLayerOre);
        oreObj = ore->Handle();
    }
    if (platform::Node* camera = CommonComs::MainObj->Find("OreCamera")) oreCamera = camera->Handle();
    ShowHammerState(false);
}

void Hammer::ShowHammerState(bool state) {
    platform::Node* hammer = hammerObj.Get();
    platform::Node* ore = oreObj.Get();
    // Hidden ones are also switched off: nothing of the ore screen runs during a song, and its
    // camera draws only while the mine is up.
    if (platform::Node* node = oreCamera.Get()) {
        if (auto* camera = node->GetComponent<platform::Camera>()) camera->SetEnabled(state);
    }
    if (!state) {
        if (hammer) {
            hammer->SetPosition(hidePos);
            hammer->SetActive(false);
        }
        if (ore) {
            ore->SetPosition(hidePos);
            ore->SetActive(false);
        }
        return;
    }
    if (hammer) {
        hammer->SetPosition(originPos);
        // Turned side-on to the ore camera, so the strike swings across the screen onto the
        // rock instead of towards the player.
        hammer->SetLocalEulerAngles(kStrikeFacing);
        hammer->SetActive(true);
    }
    if (ore) {
        ore->SetPosition(orePos);
        ore->SetActive(true);
        if (!jumpTweener.IsActive()) {
            jumpTweener = platform::tween::MoveYTo(ore, -3.3f, 1.0f)
                              .SetLoops(platform::tween::kInfiniteLoops, platform::tween::LoopType::Yoyo);
        }
    }
}

void Hammer::PlayAnimator() {
    // A strike in progress is not requested again; the parameter returns to 0 at 80 % of the
    // strike.
    if (animator && hammerObj && animator->GetInteger("aniState") != 1) animator->SetInteger("aniState", 1);
}

// Without a hammer the answer is 0, the same value as after a finished strike.
int Hammer::GetAnimatorState() const { return animator && hammerObj ? animator->GetInteger("aniState") : 0; }

void Hammer::PlayEffect() {
    // Plays at (1, -3, 5), one unit beside the rock, for 0.5 s. Reusing the first instance makes a
    // quick second strike restart the effect.
    EffectMgr::Instance()->PlayEffect(EffectType::BT_UIEF_Diamond_001, EffectDimensionality::_3D,
                                      orePos + glm::vec3(1.0f, 0.0f, 0.0f), {0.0f, 0.0f, 0.0f}, 0.5f, true,
                                      false, false);
}
