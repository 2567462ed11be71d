#include "gameplay/GameRunData.h"

#include <algorithm>

#include "frame/MessageCtrl.h"

int GameRunData::HealthLimit() const { return 3; }

void GameRunData::Reset() {
    sorce = 0;
    health = HealthLimit();
    nowStar = 0;
    hitGoldCount = 0;
}

void GameRunData::LostHealth(int count) {
    health -= count;
    MessageSend::Send(RunningMes::RefeshHealth);
}

void GameRunData::AddHealth() {
    health = std::min(health + 1, HealthLimit());
    MessageSend::Send(RunningMes::RefeshHealth);
}

void GameRunData::RecoverHealth() {
    health = HealthLimit();
    MessageSend::Send(RunningMes::RefeshHealth);
}

int GameRunData::FinallyGetGold() const { return std::min(150, 10 * nowStar + hitGoldCount + sorce / 10); }
