/*
 * Holds the scene record in its saved form, as plain fields that SceneDataCtrl changes and the
 * JSON macros map by name.
 */
#pragma once
// Owned scenes, their unlock progress, and the scene in use.

#include <vector>

#include "save/IData.h"
#include "save/JsonFields.h"

struct SceneData {
    int id = 0;
    int progress = 0;
    int isGet = 0;  // 1 = owned

    SceneData() = default;
    SceneData(int _id, int _progress, int _isGet) : id(_id), progress(_progress), isGet(_isGet) {}
    bool operator==(const SceneData&) const = default;
};
SAVE_RECORD_JSON(SceneData, id, progress, isGet)

struct SceneDatas : IData {
    // Goes with the default entry below: {3, 0, 1} is scene 3 with no progress, owned, so a new
    // record starts with an owned scene in use.
    int sceneID = 3;
    std::vector<SceneData> sceneDatas = {{3, 0, 1}};

    bool operator==(const SceneDatas&) const = default;
};
SAVE_RECORD_JSON(SceneDatas, sceneID, sceneDatas)
