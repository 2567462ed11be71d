#pragma once
// What every interface drawable shares: a tint colour (with alpha), whether it takes touch
// hits, and whether masks above it clip it.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    bool maskable = true;  // false: drawn whole even inside a mask

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace platform
