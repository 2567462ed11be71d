#pragma once
// The bonus coin lane after a normal run's song: 50 coins zig-zag down the track for the
// weapon to collect; the run goes on when the last one is collected or has passed.

#include <cstdint>
#include <vector>

#include "frame/Singleton.h"

namespace Utils::Time {
class TimeMgr;
}

class Gold;

class GoldLogic : public Utils::Singleton<GoldLogic> {
  public:
    enum class GoldPosState : int32_t { Left = 0, Right = 1 };
    enum class GoldState : int32_t { None = 0, Ready = 1, End = 2 };

    GoldLogic();

    int32_t goldCount = 50;   // coins per lane
    int32_t initCount = 5;    // coins laid out when the lane starts
    float goldWidth = 3.0f;   // spacing along z
    float goldHeiht = 1.5f;   // height of every coin
    float goldSpeed = 30.0f;  // units per second towards the player
    float rotateSpeed = 40.0f;
    float offesValue = 0.5f;
    float offest = 23.5f;  // x of the last coin placed; kept from lane to lane
    GoldPosState goldPosState = GoldPosState::Left;
    std::vector<Gold*> Golds;  // live coins, in creation order
    Gold* lastGold = nullptr;
    int32_t allreadyCreate = 0;
    GoldState goldState = GoldState::None;

    void ReadyGold();
    void StartGold();
    // Removing a coin that is not in the list does nothing; safe inside a walk of Golds.
    void RemoveGold(Gold* gold);
    void ClearGold();
    // Lays out the first coins of a lane.
    void Reset();
    // The zig-zag: the x of the next coin.
    float GetOffest();
    void _Update(int32_t t1, float ms);

  private:
    Gold* PlaceGold(float z);
    void RegisterTick();
    // The scheduler this object ticks in; a second boot in one process brings a new one.
    const Utils::Time::TimeMgr* tickedBy_ = nullptr;
};
