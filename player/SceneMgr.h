#pragma once
// Switches the 3-D backdrop scenes, collects the moving parts of a scene once it has loaded
// and shakes the scenery when a block is struck.

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

#include "frame/Singleton.h"
#include "platform/scene/Node.h"
#include "player/SceneConst.h"

class SceneMove;

class SceneMgr : public Utils::Singleton<SceneMgr> {
  public:
    // Places the camera rig, sets the field of view and registers the frame step.
    SceneMgr();

    std::string sceneName;
    std::function<void()> sceneInitSucces;
    platform::NodeHandle ColorChange;
    std::vector<SceneMove*> sceneMoves;

    glm::vec3 cameraPos() const { return SceneConst::CameraPos3; }

    // Loads a backdrop by name (no load when it is already active) and calls `callback` once
    // it is ready.
    void ChangeSceneAsyc(const std::string& _sceneName, std::function<void()> callback);
    // The scene-ready steps: collect the movers, then the stored callback.
    void SceneInitSuccess();
    void ShakeScene();
    // Called at every weapon entry; the backdrops have nothing to swap, so it does nothing.
    void ChangSceneBG();

    // One tick of `milliseconds`.
    void _Update(int32_t index, float milliseconds);

    // Registers the backdrop scenes with the scene graph (their content is the template
    // "Scenes/<name>"); done by the constructor, again after the graph was cleared.
    static void RegisterScenes();
    // The scene name of a song's effect type: 1 and 4 share a backdrop; empty otherwise.
    static std::string SceneNameOfEffectType(int32_t effectType);
};
