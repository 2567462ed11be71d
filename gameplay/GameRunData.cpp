/*
 * Keeps the tally of one run. Health is capped at the limit SongViewCtrl reports, and each gain or
 * loss is stored before RefeshHealth goes out, so that listeners read the new value; Reset changes
 * health without a message.
 */
#include "gameplay/GameRunData.h"

#include <algorithm>

#include "frame/MessageCtrl.h"
#include "ui/SongViewCtrl.h"

int GameRunData::HealthLimit() const { return SongViewCtrl::Instance()->GetBloodCount(); }

void GameRunData::Reset() {
    sorce = 0;
    health = HealthLimit();
    nowStar = 0;
    hitGoldCount = 0;
}

int GameRunData::SorceForCombo(int combo) {
    if (combo < 10) return 1;
    if (combo < 30) return 2;
    return 3;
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

void GameRunData::AddHitGold() { ++hitGoldCount; }

int GameRunData::FinallyGetGold() const {
    // Integer division drops the rest of the score: 3 stars, 25 coins and a score of 187 give 30 +
    // 25 + 18 = 73.
    return std::min(kMaxGold, 10 * nowStar + hitGoldCount + sorce / 10);
}
