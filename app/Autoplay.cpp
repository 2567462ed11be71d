#include "app/Autoplay.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "gameplay/Block.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "platform/backend/Pointer.h"
#include "platform/device/Device.h"
#include "player/Bullet.h"
#include "player/Gold.h"
#include "player/GoldLogic.h"
#include "player/PlayerLogic.h"
#include "ui/GameRunView.h"
#include "ui/GameRunViewCtrl.h"

namespace app {
namespace {

// Blocks carrying this chart effect are invisible camera cues, struck by being reached.
bool IsCue(const BlockBase* block) {
    const auto* plain = dynamic_cast<const Block*>(block);
    return plain && plain->chapterType == ChapterEffectType::B1;
}

// The place the weapon's striking point should be now: the nearest block or coin that has
// not gone past it. False when there is nothing to reach.
bool NextTarget(GameState state, const glm::vec3& hitPoint, glm::vec2& target) {
    // A block still this far behind the striking point can be struck.
    constexpr float kBehind = 2.0f;
    if (state == GameState::BlockRun) {
        for (const BlockBase* block : BlockLogic::Instance()->Blocks()) {
            if (!block->IsActive() || block->isMiss || IsCue(block)) continue;
            const glm::vec3 p = block->Pos();
            if (hitPoint.z - p.z > kBehind) continue;
            target = {p.x, p.y};
            return true;
        }
        return false;
    }
    if (state == GameState::GoldRun) {
        for (const Gold* gold : GoldLogic::Instance()->Golds) {
            if (!gold->IsActive() || gold->isMiss) continue;
            const glm::vec3 p = gold->Pos();
            if (hitPoint.z - p.z > kBehind) continue;
            target = {p.x, hitPoint.y};  // coins are struck at any height
            return true;
        }
    }
    return false;
}

// The middle of the run screen's start area on the glass; `fallback` while it has none.
glm::vec2 StartAreaPoint(glm::vec2 fallback) {
    if (!GameRunViewCtrl::HasInstance()) return fallback;
    const GameRunView* view = GameRunViewCtrl::Instance()->GetGameRunView();
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    if (!view || !view->StartScreenRect(min, max)) return fallback;
    return (min + max) * 0.5f;
}

}  // namespace

void Autoplay::Press(glm::vec2 at) {
    finger_ = at;
    platform::SetPointerDown(at);
    held_ = true;
}

void Autoplay::Release() {
    if (held_) platform::SetPointerUp(finger_);
    held_ = false;
}

void Autoplay::Step(double now, double frameSeconds) {
    const platform::ScreenSize screen = platform::Screen();
    const glm::vec2 centre{screen.width * 0.5f, screen.height * 0.5f};
    const GameState state = GameLogic::Instance()->State();

    // Each run counts its own song time: autoplay alone plays one run after another.
    if (state == GameState::RunWait) runStartedAt_ = -1.0;
    if (state == GameState::BlockRun && runStartedAt_ < 0.0) runStartedAt_ = now;
    if (runStartedAt_ >= 0.0 && now - runStartedAt_ >= settings_.stopFollowingAfter) {
        Release();
        return;
    }
    switch (state) {
        case GameState::RunWait:
            // The tap on the start area that starts the song; held on, as a player keeps the
            // finger down.
            if (!held_) Press(StartAreaPoint(centre));
            return;
        case GameState::AdsWait:
            if (!held_) Press(centre);
            return;
        case GameState::BlockRun:
        case GameState::GoldRun:
            break;
        default:
            Release();
            return;
    }
    if (regrip_) {
        regrip_ = false;
        Press(centre);
        return;
    }
    if (!held_) {
        Press(centre);
        return;
    }

    const Bullet* bullet = PlayerLogic::Instance()->bullet();
    if (!bullet) return;
    const glm::vec3 hitPoint = bullet->grandSonPos();
    glm::vec2 target;
    if (!NextTarget(state, hitPoint, target)) {
        platform::SetPointerMove(finger_);
        return;
    }

    // The drag maps pixels to world units linearly (sensitivity, the 0.9 follow factor and the
    // screen's width across the track), so one step of the inverse lands on the target.
    const float sensitivity = PlayerLogic::Instance()->moveSpeed();
    const float unitsPerPixel = sensitivity * 0.1f * 0.9f * 3.6f / static_cast<float>(screen.width);
    if (unitsPerPixel <= 0.0f) return;
    glm::vec2 move = (target - glm::vec2(hitPoint.x, hitPoint.y)) / unitsPerPixel;
    const float most = static_cast<float>(screen.width * frameSeconds / settings_.screenWidthSeconds);
    const float length = glm::length(move);
    if (length > most) move *= most / length;

    const glm::vec2 next = finger_ + move;
    if (next.x < 0.0f || next.x > screen.width || next.y < 0.0f || next.y > screen.height) {
        // Out of room on the glass: lift the finger and put it down again in the middle.
        Release();
        regrip_ = true;
        return;
    }
    if (frameSeconds > 0.0) {
        fastest_ = std::max(fastest_, static_cast<double>(glm::length(move)) / screen.width / frameSeconds);
    }
    finger_ = next;
    platform::SetPointerMove(finger_);
}

}  // namespace app
