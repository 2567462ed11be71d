/*
 * Switches the backdrop scene and keeps its movers flowing with the track. ChangeSceneAsyc stores
 * the wanted name and callback, and SceneInitSuccess then collects the active scene's mover and
 * runs the callback, whether the scene was loaded, already active or not available. ShakeScene and
 * _Update work on the collected raw pointers, which are valid only while the scene lives, so both
 * check the ColorChange handle first.
 */
#include "player/SceneMgr.h"

#include <array>
#include <string_view>

#include "frame/CommonComs.h"
#include "frame/IEnumeratorMgr.h"
#include "frame/LoadMgrAssets.h"
#include "frame/TimeMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameLogic.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneGraph.h"
#include "player/LineRebdererAni.h"
#include "player/SceneMove.h"

namespace {
constexpr std::array<std::string_view, 4> kSceneNames{"EmptyScene", "BT_Scene_BgLine_003",
                                                      "BT_Scene_BgLine_004", "BT_Scene_BgLine_005"};

bool IsMoverless(std::string_view name) {
    return name == "EmptyScene" || name == "BT_Scene_BgLine_006" || name == "BT_Scene_BgLine_007";
}
}  // namespace

SceneMgr::SceneMgr() {
    RegisterScenes();
    if (platform::Camera* camera = CommonComs::MainCamera) {
        platform::Node* cameraNode = camera->GetNode();
        // The position goes to the camera's parent and the tilt to the camera itself, so without a
        // parent only the tilt and the field of view are set.
        if (platform::Node* rig = cameraNode ? cameraNode->Parent() : nullptr)
            rig->SetPosition(SceneConst::CameraPos3);
        if (cameraNode) cameraNode->SetLocalEulerAngles(SceneConst::CameraRot3);
        camera->fieldOfView = SceneConst::FileView3;
    }
    sceneMoves.reserve(1);
    if (auto* scheduler = Utils::Time::TimeMgr::Instance()) {
        scheduler->AddEvent(Utils::Time::TimeState::Share,
                            [this](int32_t index, float ms) { _Update(index, ms); });
    }
}

void SceneMgr::RegisterScenes() {
    // Component kinds first: a template read before its kind is known keeps it as bare data.
    RegisterSceneMoveLoader();
    RegisterLineRebdererAniLoader();
    auto& graph = platform::SceneGraph::Instance();
    for (std::string_view name : kSceneNames) {
        // Names already registered are skipped, which lets ChangeSceneAsyc call this before every
        // switch.
        if (graph.HasScene(name)) continue;
        std::string path = "Scenes/" + std::string(name);
        // The builder keeps its own copy of the path, because the local string ends with this pass
        // of the loop.
        graph.RegisterScene(std::string(name), [path](platform::SceneGraph& g) {
            auto content = LoadMgr::Load<platform::Template>(path);
            if (!content) return;  // logged by the loader; the backdrop stays empty
            g.AddRoot(content->InstantiateFree());
        });
    }
}

// Themes 1 and 4 share a backdrop. Any other value outside 2 and 3 gives an empty name, which
// ChangeSceneAsyc does not accept as the active scene.
std::string SceneMgr::SceneNameOfEffectType(int32_t effectType) {
    switch (effectType) {
        case 1:
        case 4:
            return "BT_Scene_BgLine_003";
        case 2:
            return "BT_Scene_BgLine_004";
        case 3:
            return "BT_Scene_BgLine_005";
        default:
            return {};
    }
}

void SceneMgr::ChangeSceneAsyc(const std::string& _sceneName, std::function<void()> callback) {
    RegisterScenes();
    auto& graph = platform::SceneGraph::Instance();
    // A later request overwrites both fields. If A is still loading when B is asked for, A's
    // completion finds B's name here and does nothing, so A's callback is dropped and B's runs
    // once B is ready.
    sceneName = _sceneName;
    sceneInitSucces = std::move(callback);
    // No load is needed, but the mover is collected again and the callback runs before this call
    // returns.
    if (graph.ActiveSceneName() == _sceneName && !_sceneName.empty()) {
        SceneInitSuccess();
        return;
    }
    if (!graph.HasScene(_sceneName) || !IEnumeratorMgr::Instance()) {
        // No such backdrop: the run goes on in front of whatever is loaded.
        platform::Logf(platform::LogLevel::Error, "scene",
                       "backdrop '{}' cannot be loaded; keeping the current one", _sceneName);
        // The callback still runs, so a caller waiting for the backdrop is not held up by a failed
        // request.
        SceneInitSuccess();
        return;
    }
    IEnumeratorMgr::LoadSceneAsyc(_sceneName, [this, requested = _sceneName] {
        // A newer request owns the callback now.
        if (requested == sceneName) SceneInitSuccess();
    });
}

void SceneMgr::SceneInitSuccess() {
    // Dropped before anything else, since the old pointers may belong to a scene that has been
    // unloaded.
    sceneMoves.clear();
    ColorChange = {};
    auto& graph = platform::SceneGraph::Instance();
    const std::string& active = graph.ActiveSceneName();
    if (!IsMoverless(active) && !active.empty()) {
        // The mover is looked for as a SceneMove on a ScriptMove node below ColorChange. If a link
        // is missing the list stays empty, and shaking and flowing do nothing.
        if (platform::Node* colorChange = graph.Find("ColorChange")) {
            ColorChange = colorChange->Handle();
            if (platform::Node* script = colorChange->Find("ScriptMove")) {
                if (auto* move = script->GetComponent<SceneMove>()) {
                    if (move) sceneMoves.push_back(move);
                }
            }
        }
    }
    // Taken out first: the callback may ask for the next scene.
    auto callback = std::move(sceneInitSucces);
    sceneInitSucces = nullptr;
    if (callback) callback();
}

void SceneMgr::ShakeScene() {
    if (!ColorChange) return;
    for (SceneMove* move : sceneMoves) move->ShakeScene();
}

void SceneMgr::ChangSceneBG() {}

void SceneMgr::_Update(int32_t, float milliseconds) {
    if (!HasInstance() || Instance() != this) return;
    // The movers live with their scene: nothing to do once it is gone.
    if (!ColorChange || sceneMoves.empty()) return;
    // Stays 0 outside a block or coin run, yet Flow is still called on every tick. In a run, a
    // start speed of 10 and a bpmScale of 1.2 give 12.
    float trackSpeed = 0.0f;
    if (BlockLogic::HasInstance() && GameLogic::HasInstance()) {
        const GameState state = GameLogic::Instance()->State();
        if (state == GameState::BlockRun || state == GameState::GoldRun) {
            // The speed the blocks actually travel at, so the lanes flow with them.
            trackSpeed = BlockLogic::Instance()->startBockSpeed * BlockLogic::Instance()->bpmScale();
        }
    }
    const float dt = milliseconds * 0.001f;
    for (SceneMove* move : sceneMoves) move->Flow(dt, trackSpeed);
}
