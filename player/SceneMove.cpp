/*
 * Animates a backdrop in three layers and shakes its parent node. Start resolves the slash paths
 * against the parent, stores node handles and lays out the two rows; Flow calls it on first use,
 * then steps the shake, the texture offset, the stars and the mountains in turn. A layer whose
 * nodes or material are missing is skipped. ShakeScene only arms a timer that Flow runs down, and
 * it needs Start to have stored the parent and its rest position.
 */
#include "player/SceneMove.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/assets/Template.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kStarSpacing = 40.0f;
constexpr float kStarStep = 0.08f;  // per frame, whatever its length
constexpr float kStarWrapZ = -40.0f;
// 500 steps of 0.08 land on −40 only up to rounding.
constexpr float kStepSlack = 1e-3f;
// One lap runs from 80 down to -40, 120 units, which three stars 40 apart fill evenly. Spacing,
// wrap and respawn have to change together.
constexpr float kStarRespawnZ = 80.0f;
constexpr float kMountainSpacing = 20.0f;
constexpr float kMountainWrapZ = -20.0f;
// Likewise 140 down to -20 is a lap of 160 units, filled by eight mountains 20 apart.
constexpr float kMountainRespawnZ = 140.0f;
constexpr float kShakeSeconds = 0.1f;
constexpr glm::vec3 kShakeStrength{0.0f, 0.2f, 0.0f};
constexpr float kShakeVibrato = 10.0f;
}  // namespace

void SceneMove::Start() {
    // Set before the node check, so Flow does not try again for a component that had no node.
    started_ = true;
    platform::Node* node = GetNode();
    if (!node) return;
    platform::Node* parent = node->Parent();
    platform::Node* base = parent ? parent : node;
    if (!trackPath.empty()) {
        if (platform::Node* track = base->Find(trackPath)) {
            if (auto* r = track->GetComponent<platform::MeshRenderer>()) material = r->material;
        }
    }
    if (material) {
        startValue = material->mainTextureOffset.y;
        curValue = startValue;
    }
    if (!starPath.empty()) {
        if (platform::Node* stars = base->Find(starPath)) {
            starParent = stars->Handle();
            transArr.clear();
            for (size_t i = 0; i < stars->ChildCount(); ++i) {
                platform::Node* star = stars->Child(i);
                star->SetLocalPosition({0.0f, 0.0f, kStarSpacing * static_cast<float>(i)});
                transArr.push_back(star->Handle());
            }
        }
    }
    if (!mountainPath.empty()) {
        if (platform::Node* mountains = base->Find(mountainPath)) {
            moveTrans = mountains->Handle();
            mountainArr.clear();
            for (size_t i = 0; i < mountains->ChildCount(); ++i) {
                platform::Node* m = mountains->Child(i);
                // The spacing is added to the authored position, so a second Start would spread
                // the row further; the stars are placed absolutely.
                m->SetLocalPosition(m->LocalPosition() +
                                    glm::vec3(0.0f, 0.0f, kMountainSpacing * static_cast<float>(i)));
                mountainArr.push_back(m->Handle());
            }
        }
    }
    if (parent) {
        parentTrans = parent->Handle();
        originPos = parent->Position();
    }
}

void SceneMove::Flow(float dt, float trackSpeed) {
    if (!started_) Start();
    StepShake(dt);
    if (material) {
        // Texture repeats per second: a track at 20 units per second with a 40 unit tile scrolls
        // at 0.5.
        const float scroll = tileLength > 0.0f && trackSpeed > 0.0f ? trackSpeed / tileLength : rate;
        curValue -= scroll * dt;
        // A whole repeat has gone by, so starting again at 0 keeps the offset from growing without
        // end.
        if (curValue <= -1.0f) curValue = 0.0f;
        material->mainTextureOffset = {0.0f, curValue};
    }
    for (const auto& handle : transArr) {
        platform::Node* star = handle.Get();
        if (!star) continue;
        glm::vec3 p = star->LocalPosition();
        p.z -= kStarStep;
        if (p.z <= kStarWrapZ + kStepSlack) p = {0.0f, 0.0f, kStarRespawnZ};
        star->SetLocalPosition(p);
    }
    for (const auto& handle : mountainArr) {
        platform::Node* m = handle.Get();
        if (!m) continue;
        glm::vec3 p = m->LocalPosition();
        p.z -= speed * dt;
        if (p.z <= kMountainWrapZ) p = {0.0f, 0.0f, kMountainRespawnZ};
        m->SetLocalPosition(p);
    }
}

void SceneMove::ShakeScene() {
    platform::Node* target = parentTrans.Get();
    if (!target) return;
    // A hit during a running shake starts again from rest, not from the displaced position.
    target->SetPosition(originPos);
    shakeLeft_ = kShakeSeconds;
    // The strength is vertical only: randomness picks which way the first swing goes.
    shakeSign_ = platform::RandomRange(0, 2) == 0 ? -1.0f : 1.0f;
}

void SceneMove::StepShake(float dt) {
    if (shakeLeft_ <= 0.0f) return;
    platform::Node* target = parentTrans.Get();
    // Counted down before the target check, so the shake also ends when the parent is gone.
    shakeLeft_ -= dt;
    if (!target) return;
    if (shakeLeft_ <= 0.0f) {
        shakeLeft_ = 0.0f;
        target->SetPosition(originPos);
        return;
    }
    // Vibrato swings per second, at least one there and back, fading out.
    const float t = 1.0f - shakeLeft_ / kShakeSeconds;
    // Ten swings per second over 0.1 s make only 1, so the floor of 2 applies: one full sine
    // period. After 0.025 s, t is 0.25 and the offset 0.2 * 1 * 0.75 = 0.15; at t = 0.75 it is
    // 0.05 the other way.
    const float swings = std::max(2.0f, kShakeVibrato * kShakeSeconds);
    const float wave = std::sin(std::numbers::pi_v<float> * swings * t);
    target->SetPosition(originPos + kShakeStrength * (shakeSign_ * wave * (1.0f - t)));
}

platform::Component* SceneMove::CloneFor(platform::Node&) const {
    // Only the settings are copied. Handles, material and shake state stay at their defaults, so
    // the copy's own Start finds the nodes below its own parent.
    auto* copy = new SceneMove();
    copy->rate = rate;
    copy->tileLength = tileLength;
    copy->speed = speed;
    copy->trackPath = trackPath;
    copy->starPath = starPath;
    copy->mountainPath = mountainPath;
    return copy;
}

void RegisterSceneMoveLoader() {
    if (platform::HasComponentLoader("sceneMove")) return;
    platform::RegisterComponentLoader("sceneMove", [](platform::Node& node, const nlohmann::json& j,
                                                      platform::TemplateContext&, std::string& error) {
        auto* move = node.AddComponent<SceneMove>();
        move->rate = j.value("rate", move->rate);
        move->tileLength = j.value("tileLength", move->tileLength);
        move->speed = j.value("speed", move->speed);
        // A missing number keeps the member's default; a missing path becomes empty, which Start
        // takes as "no such layer".
        move->trackPath = j.value("material", std::string());
        move->starPath = j.value("starParent", std::string());
        move->mountainPath = j.value("moveTrans", std::string());
        return true;
    });
}
