#pragma once
// The scoreboard of one run: score, health, stars and coins picked up in the bonus lane.

#include "frame/Singleton.h"

class GameRunData : public Utils::Singleton<GameRunData> {
  public:
    int sorce = 0;
    int health = 0;
    int nowStar = 0;
    float scale = 0.33333334f;
    int hitGoldCount = 0;

    int nowstarCount() const { return nowStar; }
    // The song's health limit; 3 while no song of the table is current.
    int HealthLimit() const;

    void Reset();
    void Addsorce(int num) { sorce += num; }
    // Every health change is announced (message 28) before anything else is told.
    void LostHealth(int count);
    void AddHealth();
    void RecoverHealth();
    void AddHitGold() { ++hitGoldCount; }
    void SetStar(int star) { nowStar = star; }
    int FinallyGetGold() const;
};
