#pragma once
// Owner of the scene record.

#include <string_view>

#include "save/DataCtrl.h"
#include "save/SceneDatas.h"

class SceneDataCtrl : public DataCtrl<SceneDataCtrl, SceneDatas> {
  public:
    static constexpr std::string_view FileName = "/json/scene.json";

    // Appends an owned entry, even when the scene already has one.
    void GetScene(int id);
    int GetProgress(int _sceneID);
    void AddProgress(int _sceneID);
    void InstallScene(int _sceneID);

    SceneData* Find(int sceneID);
};
