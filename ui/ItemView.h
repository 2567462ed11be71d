#pragma once
// A list row: the row widget's rectangle and where it rests after the slide-in.

#include <glm/glm.hpp>

#include "platform/scene/Node.h"

namespace platform {
class RectTransform;
}

class ItemView {
  public:
    explicit ItemView(platform::Node* trans);
    virtual ~ItemView() = default;

    // The row's rectangle; null once the row widget is gone.
    platform::RectTransform* rectTrans() const;
    platform::Node* RowNode() const { return node_.Get(); }
    // The x at which the row rests after the slide-in animation.
    virtual float selfPosx() const { return 10.0f; }

    // The row's position as a local point of `rectParent` (through the interface camera).
    glm::vec2 GetRecPosInScollView(platform::Node* rectParent) const;
    float GetRectHeight() const;

  private:
    platform::NodeHandle node_;
};
