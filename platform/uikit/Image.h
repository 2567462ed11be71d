#pragma once
// A sprite drawn into its node's rectangle: stretched (simple), nine-sliced by the sprite's
// border, or partly filled (horizontal, vertical, radial) for progress and countdown rings.
// Without a sprite it draws a plain rectangle in its colour.

#include <memory>

#include "platform/assets/Atlas.h"
#include "platform/uikit/Graphic.h"

namespace platform {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the node's rectangle to the sprite's pixel size.
    void SetNativeSize();

    Component* CloneFor(Node&) const override { return new Image(*this); }
};

}  // namespace platform
