/*
 * Creates, reuses and steps the instances of one effect kind. PlayEffect first drops instances
 * whose nodes are gone, then picks one to start and lists it as active. _UpdateEffect steps the
 * active list and removes what has stopped. Parteicles owns the instances, while
 * ActivateParteicles holds plain pointers into it, so an instance must leave the active list
 * before it is destroyed.
 */
#include "player/Effects.h"

#include <algorithm>

#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "platform/core/Log.h"
#include "platform/fx/FxRuntime.h"
#include "platform/fx/ParticleSystem.h"

Effects::Effects(EffectType _type) : effectType(_type) {}

Particle* Effects::AddEffect(EffectDimensionality is2Dor3D) {
    if (loadFailed_) return nullptr;
    const bool is3D = is2Dor3D == EffectDimensionality::_3D;
    // The kind's name is appended to the folder, so a 3D request loads "Prefabs/Effects/3DEffect/"
    // followed by that name.
    const std::string path = (is3D ? path_3D : path_2D) + std::string(EffectTypeName(effectType));
    auto prefab = LoadMgr::Load<platform::Template>(path);
    platform::Node* root = is3D ? CommonComs::EffectRoot3D : CommonComs::EffectRoot2D;
    if (!root) {
        // A missing root does not set loadFailed_, so a later request tries again once the root
        // exists.
        platform::Logf(platform::LogLevel::Error, "effects", "no effect root for {}", path);
        return nullptr;
    }
    if (!prefab || !prefab->Prototype().GetComponent<platform::fx::ParticleSystem>()) {
        // Logged once: the kind plays nothing for the rest of the process.
        loadFailed_ = true;
        if (prefab)
            platform::Logf(platform::LogLevel::Error, "effects", "effect {} has no particle system", path);
        return nullptr;
    }
    platform::Node* obj = prefab->Instantiate(root, true);
    auto* system = obj->GetComponent<platform::fx::ParticleSystem>();
    // Made parked: nothing shows before the caller places it.
    system->Stop(true, platform::fx::StopBehavior::StopEmittingAndClear);
    system->ReserveForPlay(true);
    obj->Park();
    Parteicles.push_back(std::make_unique<Particle>(system));
    return Parteicles.back().get();
}

void Effects::PlayEffect(EffectDimensionality is2Dor3D, const glm::vec3& Pos, const glm::vec3& Rot,
                         float seconds, bool useOld, bool loadFirst, bool _canMove, bool effectActive) {
    // Instances whose nodes went with a torn-down world are dropped, not replayed.
    auto dead = [](const std::unique_ptr<Particle>& p) { return p->Obj() == nullptr; };
    if (std::any_of(Parteicles.begin(), Parteicles.end(), dead)) {
        // The active list is purged first because its test reads through pointers that the next
        // line's erase frees.
        std::erase_if(ActivateParteicles, [](Particle* p) { return p->Obj() == nullptr; });
        std::erase_if(Parteicles, dead);
    }

    Particle* chosen = nullptr;
    if (Parteicles.empty()) {
        chosen = AddEffect(is2Dor3D);
    } else if (useOld) {
        // The first instance is taken even while it plays, so repeated requests restart one effect
        // instead of stacking copies.
        chosen = Parteicles.front().get();
        chosen->Reset();
    } else {
        // The first idle instance in creation order is reused; a new one is made below only when
        // all are playing.
        for (auto& p : Parteicles) {
            if (!p->isPlaying) {
                chosen = p.get();
                break;
            }
        }
        if (!chosen) chosen = AddEffect(is2Dor3D);
    }
    if (!chosen) return;

    if (effectActive) {
        // Switching the state off and then on forces a restart even if the instance was already
        // on.
        chosen->SetParticleState(false);
        chosen->SetParticleState(true);
        if (platform::Node* node = chosen->Obj()) platform::fx::Replay(*node);
    }
    // A preload ends here, before placement and before the active list, so no tick steps it.
    if (loadFirst) {
        chosen->Reset();
        return;
    }
    chosen->CanMove = _canMove;
    chosen->SetPos(Pos);
    chosen->SetRot(Rot);
    chosen->Play(seconds);
    // A reused instance may still be listed from its last play; a second entry would step it twice
    // per tick.
    if (std::find(ActivateParteicles.begin(), ActivateParteicles.end(), chosen) == ActivateParteicles.end()) {
        ActivateParteicles.push_back(chosen);
    }
}

void Effects::HideEffect() {
    for (auto& p : Parteicles) {
        if (p->isPlaying) {
            p->Reset();
            // One call stops one instance, so with three playing, two go on. The stopped one
            // leaves the active list at the next tick.
            return;
        }
    }
}

void Effects::_UpdateEffect(float _times, float _speed) {
    // Walking backwards means an erase shifts only entries already visited, so none is skipped.
    for (size_t i = ActivateParteicles.size(); i-- > 0;) {
        Particle* p = ActivateParteicles[i];
        if (p->isPlaying) {
            p->_Update(_times, _speed);
        } else {
            ActivateParteicles.erase(ActivateParteicles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}
