#pragma once
// Builders of the interface and effect roots.

#include <string>

namespace platform {
class Node;
class Image;
}

struct RootTools {
    // A new empty object under the canvas, at local position zero, on the UI layer.
    static platform::Node* CreatCanvasChildRoot(const std::string& _rootName);
    // A full-canvas image of the common mask sprite under `_parent`, not clipped by masks and
    // switched off.
    static platform::Image* CreateImage(platform::Node* _parent);
    static platform::Node* Create3DEffectRoot();
    static platform::Node* Create2DEffectRoot();
};
