/*
 * Wraps a weapon model: the constructor collects its nodes and particle systems and starts an
 * endless spin. PlayAnimation raises the scale and starts a hit burst, and StepPop must then be
 * called with elapsed time to bring the scale back to 1. Nodes are held by handle and looked up
 * before use, so calls do nothing once the model is gone.
 */
#include "player/Equip.h"

#include <algorithm>

#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/PropertyTweens.h"

namespace {
constexpr float kPopStep = 0.4f;
constexpr float kPopCap = 1.5f;
constexpr float kPopSeconds = 0.5f;
}  // namespace

Equip::Equip(platform::Node* model, int32_t _equipID, bool show) : equipID(_equipID) {
    // With no model the handles stay empty and no spin starts; the other methods then find no root
    // and return.
    if (!model) return;
    GameObj = model->Handle();
    animator = model->GetComponent<platform::fx::Animator>();
    platform::Node* son = model->Find("BulletChild");
    platform::Node* grand = son ? son->Find("BulletGrandson") : nullptr;
    if (son) Son = son->Handle();
    if (grand) {
        grandSon = grand->Handle();
        if (grand->ChildCount() > 0) {
            platform::Node* effects = grand->Child(0);
            effectObj = effects->Handle();
            effects->GetComponentsInChildren(particleArr, true);
            if (!show && effects->ChildCount() > 0) {
                platform::Node* hits = effects->Child(0);
                // Both bounds matter: a model with fewer than five bursts leaves null slots, which
                // PlayAnimation skips.
                for (size_t i = 0; i < particleSystemArr.size() && i < hits->ChildCount(); ++i) {
                    particleSystemArr[i] = hits->Child(i)->GetComponent<platform::fx::ParticleSystem>();
                }
            }
        }
    }
    StartSpin();
}

void Equip::StartSpin() {
    // Ending an earlier spin first keeps two from running together and doubling the turn.
    rotateTweener.Kill();
    platform::NodeHandle root = GameObj;
    rotateTweener = platform::tween::ValueTo(0.0f, 1.0f, 2.0f)
                        .SetLoops(platform::tween::kInfiniteLoops)
                        .SetOwner(spinOwner_)
                        .OnUpdate([root] {
                            // The tween's 0 to 1 value is unused; it just supplies an endless
                            // update, each turning the model by 1. The callback captures the
                            // handle by value, so it does not depend on this object's address.
                            if (platform::Node* n = root.Get()) n->Rotate({0.0f, 0.0f, -1.0f}, 1.0f);
                        });
}

void Equip::PlayAnimation(int32_t index) {
    platform::Node* root = Root();
    if (!root) return;
    // Hits during a pop build on the current scale up to the cap: 1.0 goes to 1.4, and a second
    // hit at 1.4 goes to 1.5, not 1.8. The result is never below 1.
    curScale = std::min(kPopCap, std::max(1.0f, root->LocalScale().x + kPopStep));
    root->SetLocalScale(curScale);
    popping_ = true;
    popTime_ = 0.0f;
    // Swings count from 1 and slots from 0, so swing 3 uses slot 2. Any other index, such as 0 or
    // 6, still pops but plays no burst.
    if (index >= 1 && index <= static_cast<int32_t>(particleSystemArr.size())) {
        if (auto* hit = particleSystemArr[static_cast<size_t>(index - 1)]) {
            // The hit bursts are single systems: no subtree walk on a hit.
            hit->Stop(false, platform::fx::StopBehavior::StopEmittingAndClear);
            hit->Play(false);
        }
    }
}

void Equip::StepPop(float seconds) {
    if (!popping_) return;
    platform::Node* root = Root();
    if (!root) {
        popping_ = false;
        return;
    }
    popTime_ += seconds;
    // The clamp keeps a long step from running past the end: 0.25 s gives 0.5, and 0.7 s gives 1.
    const float t = std::min(1.0f, popTime_ / kPopSeconds);
    // Blends from the pop's start towards 1: with curScale 1.4, an eased value of 0.5 gives 1.2.
    root->SetLocalScale(curScale +
                        (1.0f - curScale) * platform::tween::Evaluate(platform::tween::kDefaultEase, t));
    if (t >= 1.0f) popping_ = false;
}

void Equip::SetPosition(const glm::vec3& p) {
    platform::Node* root = Root();
    if (!root) return;
    root->SetPosition(p);
    // The test is exact and ignores z, so only a position with both park coordinates hides the
    // model.
    root->SetActive(!(p.x == platform::kParkPosition.x && p.y == platform::kParkPosition.y));
}

void Equip::SetRotation(const glm::vec3& r) {
    if (platform::Node* root = Root()) root->SetLocalEulerAngles(r);
}

void Equip::SetEquipPostion(const glm::vec3&, const glm::vec3& rotate, int32_t) {
    platform::Node* root = Root();
    if (!root) return;
    root->SetPosition({1.0f, 4.0f, 0.2f});
    root->SetLocalEulerAngles(rotate + glm::vec3(16.0f, 0.0f, 0.0f));
}

void Equip::SetParticleState(bool state) {
    platform::Node* effects = effectObj.Get();
    // This check also guards the loop below, whose plain pointers were collected from under this
    // node.
    if (!effects) return;
    effects->SetActive(state);
    for (auto* system : particleArr) system->Clear(false);
}

void Equip::NeedChangeLayer(int layer) {
    if (platform::Node* root = Root()) root->SetLayerRecursive(layer, {"Line", "PhotoMask"});
}

void Equip::PlayTimeLine() {
    // The animator is a plain pointer taken from the root, so the root must still exist before it
    // is used.
    if (animator && Root()) animator->SetEnabled(true);
}

void Equip::StopTimeLine() {
    if (animator && Root()) animator->SetEnabled(false);
}
