/*
 * Runs coin fly-ins from burst to payout. InitUIGold records a fly-in and schedules its coins,
 * CreateUIGold spawns them one by one, and _Update advances the clocks, switches coin states,
 * steps the coins and pays finished fly-ins. The coins of all fly-ins share goldList and are told
 * apart by their flyIn id. Delayed jobs carry that id, not a pointer to the entry, because flyIns
 * moves its elements as it grows and shrinks.
 */
#include "player/UIGoldLogic.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <utility>

#include "frame/AppConstant.h"
#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/PoolMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "music/AudioMgr.h"
#include "music/ShotName.h"
#include "platform/core/Random.h"
#include "platform/uikit/Image.h"
#include "player/UIGold.h"

namespace {

glm::vec2 Towards(const glm::vec2& from, const glm::vec2& to) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    // Coinciding points would divide by zero, so straight up stands in as the direction.
    return len > 0.0f ? d / len : glm::vec2(0.0f, 1.0f);
}

void SetBlocker(bool on) {
    if (CommonComs::CanMoveImage) CommonComs::CanMoveImage->SetEnabled(on);
}

// Runs `cb` after `seconds` of game time on the job runner, at once without one.
void After(float seconds, std::function<void()> cb) {
    if (auto* jobs = IEnumeratorMgr::Instance()) {
        jobs->InvokeCall(seconds, std::move(cb));
    } else {
        cb();
    }
}

}  // namespace

UIGoldLogic::UIGoldLogic() {
    if (!PoolMgr::HasFactory(PoolType::UIGold)) RegisterEntityKind<UIGold>(PoolType::UIGold);
    // The coin counter sits in the main menu's top-left corner.
    targetPos = {-AppConstant::CanvasWidth * 0.5f + 120.0f, AppConstant::CanvasHeight * 0.5f - 90.0f};
    goldList.reserve(32);
    flyIns.reserve(8);
    RegisterTick();
}

void UIGoldLogic::RegisterTick() {
    auto* time = Utils::Time::TimeMgr::Instance();
    // Without the check for the same scheduler, each InitUIGold would add another tick and the
    // coins would move several times per frame.
    if (!time || time == tickedBy_) return;
    tickedBy_ = time;
    time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t t1, float ms) { _Update(t1, ms); });
}

UIGoldLogic::FlyIn* UIGoldLogic::Find(int32_t id) {
    for (FlyIn& f : flyIns) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void UIGoldLogic::InitUIGold(const glm::vec2& recPos, GoldPalyFinsh finsh) {
    RegisterTick();
    SetBlocker(true);
    FlyIn f;
    f.id = nextId_++;
    f.pending = GoldCount;
    f.recPos = recPos;
    f.Finsh = std::move(finsh);
    const int32_t id = f.id;
    // Stored before the coins are scheduled, because without a job runner CreateUIGold runs inside
    // the loop below and must find the entry.
    flyIns.push_back(std::move(f));
    GameLogic::Instance()->SetState(GameState::UIGoldPlay);
    for (int32_t k = 0; k < GoldCount; ++k) {
        After(0.05f * static_cast<float>(k), [this, id] { CreateUIGold(id); });
    }
    AudioMgr::Instance()->PlayOneShot(ShotName::Gold);
}

void UIGoldLogic::CreateUIGold(int32_t flyInId) {
    FlyIn* f = Find(flyInId);
    if (!f || f->pending <= 0) return;
    // Counted down before the pool is asked, so a coin that cannot be had does not keep the fly-in
    // from finishing and paying.
    --f->pending;
    auto* coin = PoolMgr::GetAs<UIGold>(PoolType::UIGold);
    if (!coin) return;
    coin->SetParent(CommonComs::UICanMoveRoot);
    coin->SetRectPosition(f->recPos);
    coin->alpha = 0.5f;
    coin->SetAlpha(coin->alpha);
    coin->State = UIGold::MoveState::First;
    coin->flyIn = flyInId;
    // Each fly-in walks the burst offsets on its own; more coins than offsets wrap round.
    const glm::vec2 offset = GoldPoss[static_cast<size_t>(f->index) % GoldPoss.size()];
    const float a = static_cast<float>(platform::RandomRange(0, randomValue)) * 3.14f / 180.0f;
    // During the burst this point only gives the direction; the coin does not stop there. With the
    // first offset and angle 0 it lies (600, 300) from the start, a direction of about (0.89,
    // 0.45).
    coin->TargetPos = f->recPos + offset + raduis * glm::vec2(std::cos(a), std::sin(a));
    coin->normal = Towards(f->recPos, coin->TargetPos);
    goldList.push_back(coin);
    ++f->index;
    ++f->live;
}

void UIGoldLogic::_Update(int32_t, float ms) {
    // An idle tick must leave here, or the end of the method would force the Wind state on every
    // frame.
    if (goldList.empty() && flyIns.empty()) return;
    // The clocks stand still while no coin is out.
    if (!goldList.empty()) {
        for (FlyIn& f : flyIns) {
            f.timer += ms / 1000.0f;
            const int32_t id = f.id;
            if (f.goldState == State::First && f.timer >= 0.2f) {
                f.goldState = State::Second;
                int32_t k = 0;
                // Reaches only coins already spawned; a later one keeps its burst speed until the
                // third stage. That stage also runs once, so the last spawn has to come before 0.5
                // s: six coins are done at 0.25 s.
                for (UIGold* coin : goldList) {
                    if (coin->flyIn != id) continue;
                    After(0.05f * static_cast<float>(k++), [coin, id] {
                        // By the time this runs the coin may have landed and been given to another
                        // fly-in, hence both checks.
                        if (coin->IsActive() && coin->flyIn == id) coin->State = UIGold::MoveState::Sencond;
                    });
                }
            } else if (f.goldState == State::Second && f.timer >= 0.5f) {
                f.goldState = State::Third;
                int32_t k = 0;
                for (UIGold* coin : goldList) {
                    if (coin->flyIn != id) continue;
                    After(0.05f * static_cast<float>(k++), [this, coin, id] {
                        if (!coin->IsActive() || coin->flyIn != id) return;
                        coin->State = UIGold::MoveState::Third;
                        coin->TargetPos = targetPos;
                        coin->normal = Towards(coin->RectPos(), targetPos);
                    });
                }
            }
        }
    }
    // Back to front: a landed coin leaves the list without disturbing the ones still to step.
    for (size_t i = goldList.size(); i-- > 0;) {
        UIGold* coin = goldList[i];
        coin->Update(ms);
        if (coin->IsActive()) continue;
        coin->State = UIGold::MoveState::None;
        goldList.erase(goldList.begin() + static_cast<std::ptrdiff_t>(i));
        if (FlyIn* f = Find(coin->flyIn)) --f->live;
    }
    // Pay every fly-in whose coins have all landed, once; a callback may start another.
    for (size_t i = 0; i < flyIns.size();) {
        if (flyIns[i].pending > 0 || flyIns[i].live > 0) {
            ++i;
            continue;
        }
        // The callback is moved out and the entry erased before the call, since the callback may
        // append to flyIns and move its storage. The index stays valid, and a new entry with coins
        // to come is passed over.
        GoldPalyFinsh finsh = std::move(flyIns[i].Finsh);
        flyIns.erase(flyIns.begin() + static_cast<std::ptrdiff_t>(i));
        if (finsh) finsh();
    }
    // Tested after the callbacks, so a fly-in started by one of them keeps the blocker and the
    // game state in place.
    if (goldList.empty() && flyIns.empty()) {
        GameLogic::Instance()->SetState(GameState::Wind);
        SetBlocker(false);
    }
}
