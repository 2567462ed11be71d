/*
 * Keeps one weapon record per id in each of two caches, equipDic for the run and equips for the
 * stand, and builds a record when it is first asked for. Load finds the model name, falls back to
 * weapon 1 if needed, parks the new model and stores its record. GetEquip and CreateEquip reuse a
 * record only while its root node lives. ShowEquip puts the previous stand weapon away, places the
 * next one and remembers it, so the overload without arguments can bring it back after HideEquip.
 */
#include "player/PreviewEquip.h"

#include "config/EquipList.h"
#include "config/Legendweapon_list.h"
#include "frame/AppLayers.h"
#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/TimeMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "player/Equip.h"
#include "player/LineRebdererAni.h"

namespace {
constexpr int32_t kFallbackWeapon = 1;
const std::string kEquipFolder = "Prefabs/Equips/";

// Looked up first so that a weapon without a model of its own costs one warning, not an error.
std::shared_ptr<platform::Template> LoadModel(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string path = kEquipFolder + name;
    if (!platform::FindResource(path, {".json"})) return nullptr;
    return LoadMgr::Load<platform::Template>(path);
}
}  // namespace

PreviewEquip::PreviewEquip() {
    if (auto* scheduler = Utils::Time::TimeMgr::Instance()) {
        scheduler->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) {
            // Only the current singleton steps its records; a tick that arrives when another
            // instance, or none, is in place does nothing.
            if (HasInstance() && Instance() == this) StepPops(ms);
        });
    }
}

void PreviewEquip::StepPops(float milliseconds) {
    const float seconds = milliseconds * 0.001f;
    for (auto& [id, record] : equipDic) record->StepPop(seconds);
    for (auto& [id, record] : equips) record->StepPop(seconds);
}

std::string PreviewEquip::ModelName(int32_t id, bool show) {
    for (EquipList* row : EquipListMgr::Instance()->GetData()) {
        if (row->id != id) continue;
        const std::string& name = show ? row->showName : row->name;
        if (!name.empty()) return name;
        // The first row with this id decides. If its name is empty, the search goes on in the
        // legendary table, not in later rows here.
        break;
    }
    for (Legendweapon_list* row : LegendweaponMgr::Instance()->GetData()) {
        if (row->id == id) return row->fullName;
    }
    return {};
}

Equip* PreviewEquip::Load(int32_t id, bool show) {
    // Must come before the model is read, because a template read before its component kind is
    // known keeps that component as bare data.
    RegisterLineRebdererAniLoader();
    if (!CommonComs::MainObj) {
        platform::LogError("equip", "no main object to hold weapon models");
        return nullptr;
    }
    std::string name = ModelName(id, show);
    std::shared_ptr<platform::Template> prefab = LoadModel(name);
    // Weapon 1 is its own fallback, so it goes straight to the error below without a second
    // lookup.
    if (!prefab && id != kFallbackWeapon) {
        platform::Logf(platform::LogLevel::Warning, "equip",
                       "weapon {} has no {} model '{}'; showing weapon {}", id, show ? "stand" : "thrown",
                       name, kFallbackWeapon);
        name = ModelName(kFallbackWeapon, show);
        prefab = LoadModel(name);
    }
    if (!prefab) {
        platform::Logf(platform::LogLevel::Error, "equip", "no {} model for weapon {}",
                       show ? "stand" : "thrown", id);
        return nullptr;
    }
    equipName = name;
    platform::Node* model = prefab->Instantiate(CommonComs::MainObj, false);
    // Out of sight but active: the thrown weapon is placed by moving its root.
    model->Park();
    auto record = std::make_unique<Equip>(model, id, show);
    auto& cache = show ? equips : equipDic;
    Equip* raw = record.get();
    // Stored under the requested id even when the model is weapon 1's, so later calls find it
    // without another search. The assignment destroys an older record of that id; raw stays valid
    // because moving the unique_ptr does not move the Equip.
    cache[id] = std::move(record);
    return raw;
}

Equip* PreviewEquip::GetEquip(int32_t id) {
    if (auto it = equipDic.find(id); it != equipDic.end() && it->second->Root()) return it->second.get();
    return Load(id, false);
}

Equip* PreviewEquip::CreateEquip(int32_t _equipID, bool show) {
    if (!show) return GetEquip(_equipID);
    Equip* record = nullptr;
    if (auto it = equips.find(_equipID); it != equips.end() && it->second->Root()) {
        record = it->second.get();
    } else {
        record = Load(_equipID, true);
    }
    // Only stand weapons update swordTrans; the thrown ones returned above.
    if (record) swordTrans = record->grandSon;
    return record;
}

void PreviewEquip::ShowEquip(int32_t _equipID, const glm::vec3&, const glm::vec3& equipPos) {
    // An id of -1 means nothing has been shown yet. Showing the same weapon again skips this block
    // and just places it anew.
    if (lastEquipID != -1 && lastEquipID != _equipID) {
        if (auto it = equips.find(lastEquipID); it != equips.end()) {
            Equip* old = it->second.get();
            old->SetPosition(platform::kParkPosition);
            old->SetParticleState(false);
            old->SetRotation({0.0f, 0.0f, 0.0f});
            old->NeedChangeLayer(AppLayers::Default);
            old->StopTimeLine();
        }
    }
    Equip* record = CreateEquip(_equipID, true);
    if (!record) {
        platform::Logf(platform::LogLevel::Error, "equip", "weapon {} cannot be shown on the stand",
                       _equipID);
        return;
    }
    record->SetEquipPostion(equipPos, showRoate, _equipID);
    record->SetPosition(record->Root()->Position());
    record->NeedChangeLayer(AppLayers::Effect2D);
    record->PlayTimeLine();
    NowEquip = record;
    lastEquipID = _equipID;
    lastPos = equipPos;
    record->SetParticleState(true);
}

// Leaves the timeline and the remembered weapon untouched, which is why ShowEquip() has no need to
// call PlayTimeLine.
void PreviewEquip::HideEquip() {
    if (!NowEquip || !NowEquip->Root()) return;
    NowEquip->SetParticleState(false);
    NowEquip->SetPosition(platform::kParkPosition);
    NowEquip->NeedChangeLayer(AppLayers::Default);
}

// A weapon whose node is gone is not reloaded here; only the overload that takes an id does that.
void PreviewEquip::ShowEquip() {
    if (!NowEquip || !NowEquip->Root() || lastEquipID == -1) return;
    NowEquip->SetEquipPostion(lastPos, showRoate, lastEquipID);
    NowEquip->SetPosition(NowEquip->Root()->Position());
    NowEquip->NeedChangeLayer(AppLayers::Effect2D);
    NowEquip->SetParticleState(true);
}
