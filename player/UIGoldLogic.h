#pragma once
// The coin fly-in of menu rewards. Several may overlap: each keeps its own burst counter, clock
// and completion callback, and each callback is paid once, when that fly-in's coins have landed.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "frame/Singleton.h"

namespace Utils::Time {
class TimeMgr;
}

class UIGold;

using GoldPalyFinsh = std::function<void()>;

class UIGoldLogic : public Utils::Singleton<UIGoldLogic> {
  public:
    enum class State : int32_t { First = 0, Second = 1, Third = 2 };

    // One fly-in in progress.
    struct FlyIn {
        int32_t id = 0;
        int32_t index = 0;    // next burst offset
        int32_t live = 0;     // its coins spawned and not yet landed
        int32_t pending = 0;  // its coins still to spawn
        State goldState = State::First;
        float timer = 0.0f;  // seconds since it started
        glm::vec2 recPos{0.0f};
        GoldPalyFinsh Finsh;
    };

    UIGoldLogic();

    int32_t GoldCount = 6;  // coins per fly-in
    float raduis = 300.0f;
    int32_t randomValue = 360;
    std::array<glm::vec2, 7> GoldPoss{
        {{300, 300}, {300, 0}, {0, -300}, {-300, -300}, {-300, 0}, {0, 300}, {200, -300}}};
    std::vector<UIGold*> goldList;  // live screen coins of every fly-in
    std::vector<FlyIn> flyIns;
    glm::vec2 targetPos{0.0f};  // the main menu's coin counter

    // Starts a fly-in from `recPos` (moving-coin layer coordinates); `finsh` runs once when its
    // coins have landed.
    void InitUIGold(const glm::vec2& recPos, GoldPalyFinsh finsh);
    void CreateUIGold(int32_t flyInId);
    void _Update(int32_t t1, float ms);

  private:
    FlyIn* Find(int32_t id);
    void RegisterTick();
    // The scheduler this object ticks in; a second boot in one process brings a new one.
    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
    int32_t nextId_ = 1;
};
