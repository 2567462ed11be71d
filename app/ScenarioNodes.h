#pragma once
// How a scenario finds nodes and sees them as a player would: on the screen or not, and
// whether a tap on them would reach them.

#include <glm/vec2.hpp>

#include <string>
#include <string_view>

namespace platform {
class Node;
}

namespace app {

// The path of the model of the weapon thrown in a run, whichever it is.
inline constexpr std::string_view kThrownWeaponPath = "ThrownWeapon";

// The node a scenario path names: a scene path ("MainScript/UICamera/Canvas/…"), a screen id
// followed by a path inside that screen's template ("TipsView/Image/des", "MainView"), or
// "ThrownWeapon". Null when there is none.
platform::Node* FindScenarioNode(std::string_view path);

// The node's scene path, for messages.
std::string ScenePath(const platform::Node* node);

// Why the player cannot see the node now ("not active", "on the HideUI layer", "off the
// screen" …); empty when it is on the screen. A 3-D node (not under a canvas) is seen when
// one of its drawn meshes is in the view of a camera that draws its layer.
std::string WhyNotVisible(const platform::Node* node);

// Why a tap at the node's centre would not reach it (hidden, not interactable, covered by
// another node, takes no touches); empty when it would. `at` gets the centre in pixels.
std::string WhyNotTappable(const platform::Node* node, glm::vec2& at);

// A point in canvas units (720 across the screen's width, origin bottom-left) in pixels.
glm::vec2 CanvasPointToPixels(glm::vec2 point);

}  // namespace app
