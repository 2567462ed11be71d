#include "player/GoldLogic.h"

#include "frame/PoolMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"
#include "player/Gold.h"
#include "player/SceneConst.h"

GoldLogic::GoldLogic() {
    if (!PoolMgr::HasFactory(PoolType::Gold)) RegisterEntityKind<Gold>(PoolType::Gold);
    // The lane never holds more than a few dozen coins; no growth while it streams.
    Golds.reserve(static_cast<size_t>(goldCount));
    RegisterTick();
}

void GoldLogic::RegisterTick() {
    auto* time = Utils::Time::TimeMgr::Instance();
    if (!time || time == tickedBy_) return;
    tickedBy_ = time;
    time->AddEvent(Utils::Time::TimeState::Float, [this](int32_t t1, float ms) { _Update(t1, ms); });
}

void GoldLogic::ReadyGold() { goldState = GoldState::Ready; }

void GoldLogic::StartGold() {
    RegisterTick();
    GameLogic::Instance()->SetState(GameState::GoldRun);
    Reset();
}

void GoldLogic::Reset() {
    // Coins left over from an earlier lane would otherwise stand frozen on the track.
    for (Gold* gold : Golds) PoolMgr::Reset(gold);
    Golds.clear();
    lastGold = nullptr;
    allreadyCreate = 0;
    for (int32_t i = 0; i < initCount; ++i) PlaceGold(60.0f + goldWidth * static_cast<float>(i));
    // Without coins the lane has nothing to wait for.
    if (Golds.empty()) goldState = GoldState::End;
}

Gold* GoldLogic::PlaceGold(float z) {
    auto* gold = PoolMgr::GetAs<Gold>(PoolType::Gold);
    ++allreadyCreate;
    if (!gold) return nullptr;
    gold->isMiss = false;
    gold->SetPosition({GetOffest(), goldHeiht, z});
    Golds.push_back(gold);
    lastGold = gold;
    return gold;
}

float GoldLogic::GetOffest() {
    if (goldPosState == GoldPosState::Left) {
        offest += offesValue;
        if (offest >= SceneConst::rightPosX - 0.5f) goldPosState = GoldPosState::Right;
    } else {
        offest -= offesValue;
        if (offest <= SceneConst::leftPosX + 0.5f) goldPosState = GoldPosState::Left;
    }
    return offest;
}

void GoldLogic::RemoveGold(Gold* gold) {
    for (auto it = Golds.begin(); it != Golds.end(); ++it) {
        if (*it != gold) continue;
        Golds.erase(it);
        PoolMgr::Reset(gold);
        if (Golds.empty()) goldState = GoldState::End;
        return;
    }
}

void GoldLogic::ClearGold() {
    for (Gold* gold : Golds) PoolMgr::Reset(gold);
    // A parked last coin would read as "far enough down" and restart the stream.
    lastGold = nullptr;
}

void GoldLogic::_Update(int32_t, float ms) {
    if (GameLogic::Instance()->State() != GameState::GoldRun) return;
    const float dt = ms / 1000.0f;
    if (allreadyCreate < goldCount && lastGold && lastGold->IsActive() && lastGold->Pos().z <= 60.0f) {
        PlaceGold(lastGold->Pos().z + goldWidth);
    }
    // Back to front, so a removal only shifts coins already stepped.
    for (size_t i = Golds.size(); i-- > 0;) {
        if (i >= Golds.size()) continue;
        Gold* gold = Golds[i];
        if (gold->IsActive()) {
            gold->MoveDis({0.0f, 0.0f, goldSpeed * dt});
            gold->Rotate(rotateSpeed * dt);
        }
        if (gold->CheckDis()) RemoveGold(gold);
    }
}
