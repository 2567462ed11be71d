/*
 * Changes the weapon list and the weapon in use, marking the record changed for a later
 * WriteData(). Progress and grants look the weapon up by id and add an entry when there is none;
 * Equipped() sets the id without consulting the list.
 */
#include "save/EquipDataMgr.h"

#include <algorithm>

#include "frame/MessageCtrl.h"
#include "platform/core/Log.h"

EquipData* EquipDataMgr::Find(int equipID) {
    auto& list = data().equipDatas;
    auto it = std::find_if(list.begin(), list.end(),
                           [equipID](const EquipData& entry) { return entry.id == equipID; });
    return it == list.end() ? nullptr : &*it;
}

// The reference points into the vector, so adding another entry can invalidate it; use it at once.
EquipData& EquipDataMgr::FindOrAdd(int equipID) {
    if (EquipData* entry = Find(equipID)) return *entry;
    return data().equipDatas.emplace_back(equipID, 0, 0);
}

void EquipDataMgr::AddProgress(int equipID) {
    FindOrAdd(equipID).progress += 1;
    MessageSend::Send(EquipMes::ADRefesh, {equipID});
    MessageSend::Send(SceneEquipMes::ADRefesh, {equipID});
    dataChange = true;
}

// An unknown id gets a zero entry in memory here, without marking the record changed.
int EquipDataMgr::GetProgress(int equipID) { return FindOrAdd(equipID).progress; }

void EquipDataMgr::GetAEquip(int _equipID) {
    // A repeated grant keeps the progress and still puts the weapon in use.
    if (EquipData* entry = Find(_equipID)) {
        entry->isGet = 1;
        platform::Logf(platform::LogLevel::Error, "save", "  ___  多次添加的 id{}", _equipID);
    } else {
        data().equipDatas.emplace_back(_equipID, 0, 1);
    }
    data().equipID = _equipID;
    dataChange = true;
}

void EquipDataMgr::GetChestEquip(int _equipID) {
    FindOrAdd(_equipID).isGet = 1;
    dataChange = true;
}

void EquipDataMgr::Equipped(int _equipID) {
    if (data().equipID == _equipID) return;
    data().equipID = _equipID;
    dataChange = true;
}
