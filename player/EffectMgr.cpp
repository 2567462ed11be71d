/*
 * Routes effect requests to one Effects group per kind and drives those groups from the shared
 * scheduler. PlayEffect and Warm create a missing group on demand, while HideEffect and GetEffects
 * leave the map unchanged. Tick reads the track speed and passes it with the elapsed time to
 * _UpdateEffect, which steps the groups.
 */
#include "player/EffectMgr.h"

#include "frame/TimeMgr.h"
#include "gameplay/BlockLogic.h"
#include "player/LineRebdererAni.h"

EffectMgr::EffectMgr() {
    // The loader is registered before this manager asks for any effect template, so templates with
    // a line component can be read.
    RegisterLineRebdererAniLoader();
    effectList.reserve(kEffectTypeCount);
    if (auto* scheduler = Utils::Time::TimeMgr::Instance()) {
        scheduler->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { Tick(ms); });
    }
}

void EffectMgr::Tick(float milliseconds) {
    // A replaced manager stays registered; only the current one drives the effects.
    if (!HasInstance() || Instance() != this) return;
    // Without a block stream the speed is 0, so effects keep being timed but get no track
    // movement.
    const float speed = BlockLogic::HasInstance() ? BlockLogic::Instance()->startBockSpeed : 0.0f;
    _UpdateEffect(milliseconds, speed);
}

void EffectMgr::PlayEffect(EffectType _type, EffectDimensionality is2Dor3D, const glm::vec3& Pos,
                           const glm::vec3& Rot, float seconds, bool useOld, bool loadFirst, bool canMove) {
    auto it = allEffects.find(_type);
    if (it == allEffects.end()) it = allEffects.emplace(_type, std::make_unique<Effects>(_type)).first;
    // The last argument is true for this one kind, which makes its whole node tree replay on a
    // start.
    it->second->PlayEffect(is2Dor3D, Pos, Rot, seconds, useOld, loadFirst, canMove,
                           _type == EffectType::BT_UIEF_Conversion_001);
}

void EffectMgr::Warm(EffectType _type, EffectDimensionality is2Dor3D, size_t count) {
    auto it = allEffects.find(_type);
    if (it == allEffects.end()) it = allEffects.emplace(_type, std::make_unique<Effects>(_type)).first;
    Effects& group = *it->second;
    group.Parteicles.reserve(count);
    // AddEffect returns null on failure, which ends the loop; testing the size alone would spin
    // forever.
    while (group.Parteicles.size() < count && group.AddEffect(is2Dor3D)) {
    }
    group.ActivateParteicles.reserve(group.Parteicles.size());
}

void EffectMgr::HideEffect(EffectType _type) {
    if (Effects* group = GetEffects(_type)) group->HideEffect();
}

Effects* EffectMgr::GetEffects(EffectType _type) const {
    auto it = allEffects.find(_type);
    return it == allEffects.end() ? nullptr : it->second.get();
}

void EffectMgr::_UpdateEffect(float milliseconds, float speed) {
    effectList.clear();
    for (auto& [type, group] : allEffects) effectList.push_back(group.get());
    // The scheduler counts in milliseconds and the groups in seconds: 20 ms becomes 0.02 s.
    const float seconds = milliseconds * 0.001f;
    for (Effects* group : effectList) group->_UpdateEffect(seconds, speed);
}
