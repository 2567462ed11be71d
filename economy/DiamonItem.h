#pragma once
// One flying token of the ore screen: after the last free strike it rises from below the
// rock, bobs, and then flies either to its weapon row (ores) or into the rock (coins).
// Token i belongs to row i. Every tween lives on the token's node, so a token whose screen
// was disposed finishes nothing.

#include <glm/vec3.hpp>

#include <functional>

#include "platform/scene/Node.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class DiamonItem {
  public:
    // Ores reached the row: (ores carried, row index).
    using OreArrived = std::function<void(int, int)>;
    // The token's row is done with this scatter: (row index).
    using RowDone = std::function<void(int)>;

    // Shared by all tokens: where a coin token ends (local) and how high tokens bob.
    static constexpr glm::vec3 coinPos{0.0f, 0.0f, 0.0f};
    static constexpr float moveValue = 50.0f;

    platform::Text* num = nullptr;     // the count label, child "num"
    platform::Image* image = nullptr;  // "ore1" or "ore2"
    glm::vec3 originPos{0.0f};         // local position in the layout
    glm::vec3 startPos{0.0f, -400.0f, 0.0f};
    glm::vec3 endPos{0.0f};  // world: the row's count text when the screen was built
    float delayTime = 1.0f;  // seconds from the bob to the flight

    // Takes the token node; puts it at startPos with scale 0.
    DiamonItem(platform::Node* trans, glm::vec3 rowCountWorldPos);

    platform::Node* transform() const { return node_.Get(); }
    // One flight carrying `k` ores (or 10 × k coins when `isGold`) for row `i`.
    void DoMovePostion(int k, int i, OreArrived oreArrived, bool isGold, RowDone rowDone);

    // What the token carried on its last flight (for the screen's bookkeeping and tests).
    bool carriesGold() const { return carriesGold_; }
    int carried() const { return carried_; }

  private:
    platform::NodeHandle node_;
    bool carriesGold_ = false;
    int carried_ = 0;
};
