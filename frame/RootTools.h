#pragma once
// Builders of the interface and effect roots.

#include <string>

namespace platform {
class Node;
}

struct RootTools {
    // A new empty object under the canvas, at local position zero, on the UI layer.
    static platform::Node* CreatCanvasChildRoot(const std::string& _rootName);
    static platform::Node* Create3DEffectRoot();
    static platform::Node* Create2DEffectRoot();
};
