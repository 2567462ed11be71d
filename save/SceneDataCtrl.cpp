/*
 * Tracks scene entries, their unlock progress and the scene in use. Changes are made in memory and
 * marked through dataChange, which leaves the write to a later WriteData.
 */
#include "save/SceneDataCtrl.h"

#include <algorithm>

#include "frame/MessageCtrl.h"

SceneData* SceneDataCtrl::Find(int sceneID) {
    auto& list = data().sceneDatas;
    auto it = std::find_if(list.begin(), list.end(),
                           [sceneID](const SceneData& entry) { return entry.id == sceneID; });
    return it == list.end() ? nullptr : &*it;
}

void SceneDataCtrl::GetScene(int id) {
    data().sceneDatas.emplace_back(id, 0, 1);
    dataChange = true;
}

int SceneDataCtrl::GetProgress(int _sceneID) {
    const SceneData* entry = Find(_sceneID);
    return entry ? entry->progress : 0;
}

void SceneDataCtrl::AddProgress(int _sceneID) {
    // Progress moves by one per call. isGet is not touched, so no amount of progress grants
    // ownership here.
    if (SceneData* entry = Find(_sceneID)) {
        entry->progress += 1;
    } else {
        data().sceneDatas.emplace_back(_sceneID, 1, 0);
    }
    MessageSend::Send(SceneMes::ADRefesh, {_sceneID});
    dataChange = true;
}

void SceneDataCtrl::InstallScene(int _sceneID) {
    if (data().sceneID == _sceneID) return;
    data().sceneID = _sceneID;
    dataChange = true;
}
