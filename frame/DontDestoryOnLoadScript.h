/*
 * On attachment, climbs from its own node to the topmost parent and registers that one, so it may
 * sit at any depth.
 */
#pragma once
// Marks its root object as surviving scene changes.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

class DontDestoryOnLoadScript : public platform::Component {
  public:
    void OnAttach() override {
        platform::Node* root = GetNode();
        while (root && root->Parent()) root = root->Parent();
        platform::SceneGraph::Instance().DontDestroyOnLoad(root);
    }
};
