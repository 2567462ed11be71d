#pragma once
// Clips the node's maskable descendants to the shape of its own Image (or its rectangle
// when it has none). The mask's own graphic is drawn only with showMaskGraphic.

#include "platform/scene/Component.h"

namespace platform {

class Mask : public Component {
  public:
    bool showMaskGraphic = true;
    Component* CloneFor(Node&) const override { return new Mask(*this); }
};

}  // namespace platform
