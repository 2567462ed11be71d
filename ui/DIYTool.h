#pragma once
// Small interface animations and conversions shared by the screens. Every tween lives on
// its node: it stops, without calling back, when the node is destroyed.

#include <glm/glm.hpp>

#include <functional>

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

class DIYTool {
  public:
    // Sets the local scale to `start`, then tweens it to `end` in `seconds`; `callback` (may
    // be empty) runs at the end.
    static void UIScale(platform::Node* transform, glm::vec3 start, glm::vec3 end, float seconds,
                        std::function<void()> callback);
    // Completes any tween still running on the row, moves it to x = startX, waits index × 0.01 s
    // and then tweens its anchored x to endX in 0.28 s.
    static void ScrollItemAction(platform::RectTransform* rect, float startX, float endX, int index);
    // The world position of `curTrans` as a local point of `rectParent`, through the interface
    // camera's screen.
    static glm::vec2 GetRectPosToOtherRect(platform::Node* rectParent, platform::Node* curTrans);
};
