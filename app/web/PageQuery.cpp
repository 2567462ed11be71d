// What the page may read of the running game (Module.cadenceQuery in cadence-page.js): the run
// state, the coins and the tutorial flag of the profile, where the thrown weapon is, and
// whether a node is on the screen and where a tap would reach it. It only reads; nothing in
// the URL or the page can change the game through it.

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/ScenarioNodes.h"
#include "frame/CommonComs.h"
#include "gameplay/GameLogic.h"
#include "gameplay/GameState.h"
#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "player/Bullet.h"
#include "player/PlayerLogic.h"
#include "save/UserDataCtrl.h"

namespace {

nlohmann::json Weapon() {
    const Bullet* bullet = PlayerLogic::HasInstance() ? PlayerLogic::Instance()->bullet() : nullptr;
    if (!bullet || !bullet->HasModel()) return nullptr;
    const glm::vec3 world = bullet->Pos();
    nlohmann::json out = {{"world", {world.x, world.y, world.z}}};
    if (const platform::Camera* camera = CommonComs::MainCamera) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        out["screen"] = {screen.x, screen.y};
    }
    return out;
}

nlohmann::json NodeAnswer(const std::string& path) {
    const platform::Node* node = app::FindScenarioNode(path);
    glm::vec2 at{0.0f};
    const std::string whyNotSeen = app::WhyNotVisible(node);
    const std::string whyNotTapped = whyNotSeen.empty() ? app::WhyNotTappable(node, at) : whyNotSeen;
    nlohmann::json out = {{"visible", whyNotSeen.empty()}, {"tappable", whyNotTapped.empty()}};
    if (whyNotTapped.empty()) {
        out["tap"] = {at.x, at.y};
    } else {
        out["why"] = whyNotTapped;
    }
    return out;
}

}  // namespace

// Screen positions are the game's pixels: origin at the bottom-left, y up, `screen` wide and high.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cadence_query(const char* nodePath) {
    static std::string answer;
    const platform::ScreenSize screen = platform::Screen();
    nlohmann::json out = {{"screen", {screen.width, screen.height}}};
    if (GameLogic::HasInstance()) out["state"] = std::string(GameStateName(GameLogic::Instance()->State()));
    if (UserDataCtrl::HasInstance()) {
        UserData& profile = UserDataCtrl::Instance()->data();
        out["coins"] = profile.goldCount;
        out["tutorialDone"] = !profile.IsFirstLogic();
    }
    out["weapon"] = Weapon();
    if (nodePath && *nodePath) out["node"] = NodeAnswer(nodePath);
    answer = out.dump();
    return answer.c_str();
}
