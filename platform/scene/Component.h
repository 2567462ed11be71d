#pragma once
// Behaviour and data attached to a node (camera, renderer, widget, script).

namespace platform {

class Node;

class Component {
  public:
    virtual ~Component() = default;
    Node* GetNode() const { return node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Called once the component is attached, and when its node is about to be destroyed.
    virtual void OnAttach() {}
    virtual void OnDestroy() {}
    // A deep copy for template instantiation; null when the component cannot be copied.
    virtual Component* CloneFor(Node& target) const { return nullptr; }

  private:
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

}  // namespace platform
