#pragma once
// A pooled entity drawn on the interface: a rectangle with an image.

#include <glm/vec2.hpp>

#include "gameplay/EntityBase.h"

namespace platform {
class Node;
class RectTransform;
class Image;
}  // namespace platform

class Entity_UI : public EntityBase {
  public:
    glm::vec2 RecSize() const;
    glm::vec2 RectPos() const;
    void SetRectPosition(const glm::vec2& pos);
    void MoveRecPostion(const glm::vec2& dis);
    void SetParent(platform::Node* parent);
    void SetScale(float scale);
    void SetAlpha(float alpha);
    // Parks the rectangle at (-5000, -5000).
    void Reset() override;

  protected:
    // Screen coins live under the moving-coin layer of the interface.
    platform::Node* VisualParent() const override;
    platform::RectTransform* Rect() const;
    platform::Image* Img() const;
};
