#pragma once
// The scoreboard of one run: score, health, stars and coins picked up in the bonus lane.

#include "frame/Singleton.h"

class GameRunData : public Utils::Singleton<GameRunData> {
  public:
    static constexpr int kMaxGold = 150;  // the most coins one run is worth

    int sorce = 0;
    int health = 0;
    int nowStar = 0;            // stars earned by progress, 0 to 3
    float scale = 0.33333334f;  // progress per star
    int hitGoldCount = 0;       // coins hit in the bonus lane

    int nowstarCount() const { return nowStar; }
    // The song's health limit (its bloodCount; 3 for a song without a table row).
    int HealthLimit() const;

    void Reset();
    void Addsorce(int num) { sorce += num; }
    // Points for one hit at `combo`: 1 below 10, 2 below 30, 3 from 30 on.
    static int SorceForCombo(int combo);
    // Every health change is announced (message 28) before anything else is told.
    void LostHealth(int count);
    void AddHealth();
    void RecoverHealth();
    void AddHitGold();
    void SetStar(int star) { nowStar = star; }
    // min(150, 10 x stars + coins hit + score / 10).
    int FinallyGetGold() const;
};
