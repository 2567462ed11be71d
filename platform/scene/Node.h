#pragma once
// A scene node: name, active flag, layer, ordered children, a transform and components.
// Parents own their children; everything else refers to nodes through NodeHandle, which
// turns empty when the node is destroyed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class Node;

// A checked reference: Get() is null once the node is gone.
class NodeHandle {
  public:
    NodeHandle() = default;
    explicit NodeHandle(const std::shared_ptr<Node>& node) : node_(node) {}
    Node* Get() const { return node_.lock().get(); }
    explicit operator bool() const { return !node_.expired(); }
    bool operator==(const NodeHandle& other) const {
        return !node_.owner_before(other.node_) && !other.node_.owner_before(node_);
    }

  private:
    std::weak_ptr<Node> node_;
};

enum class Space { Self, World };

// Where hidden objects wait, far outside every view.
inline constexpr glm::vec3 kParkPosition{-5000.0f, -5000.0f, 0.0f};

class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> Create(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    NodeHandle Handle() { return NodeHandle(shared_from_this()); }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // Sets the layer of the whole subtree, except nodes named in `keep` and their subtrees.
    void SetLayerRecursive(int layer, const std::vector<std::string_view>& keep = {});

    // Hierarchy.
    Node* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const;
    const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A new empty child, last among its siblings.
    Node* AddChild(std::string name);
    // Moves this node under `parent` (null: detach to a free root held by the caller's
    // shared_ptr). Keeps the world placement when `worldPositionStays`.
    void SetParent(Node* parent, bool worldPositionStays = true);
    // Adopts a free node (as made by Create or Clone) as the last child.
    Node* Adopt(std::shared_ptr<Node> child, bool worldPositionStays = false);
    // The descendant at a slash-separated path of child names ("Top/Btn/Text"); empty path
    // is this node.
    Node* Find(std::string_view path) const;
    // The first descendant of that name, depth first.
    Node* FindDeep(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    // Removes this node and its subtree from its parent; it is freed once nothing holds it.
    void Destroy();
    bool Destroyed() const { return destroyed_; }
    // A deep copy of this subtree with copies of every copyable component; unparented.
    std::shared_ptr<Node> Clone() const;

    // Local transform.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    void SetLocalScale(float uniform) { SetLocalScale(glm::vec3(uniform)); }

    // World transform.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Moves the node out of sight without destroying it.
    void Park() { SetPosition(kParkPosition); }

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !active_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !active_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    void Attach(std::unique_ptr<Component> component);
    bool RemoveComponent(Component* component);

    // Bumped on every change of this node's world transform; renderers use it to skip work.
    uint64_t TransformVersion() const;

    // Set while the node waits for the interface layout pass to place it again.
    bool LayoutPending() const { return layoutPending_; }
    void SetLayoutPending(bool pending) { layoutPending_ = pending; }
    // Called with each node that is moved under a new parent (not for the inside of a copy
    // being made by Clone): the interface layout lays such a node out against its new parent.
    using ReparentListener = void (*)(Node* node);
    static void SetReparentListener(ReparentListener listener);
    // Bumped whenever any node changes its parent, gains or loses a component or is
    // destroyed, so that what is worked out from a node's ancestors (its canvas, its camera)
    // can be kept until then.
    static uint64_t HierarchyGeneration();
    static void NoteHierarchyChanged();

  private:
    explicit Node(std::string name);
    void MarkDirty();
    void DetachFromParent();
    Node* AdoptQuietly(std::shared_ptr<Node> child, bool worldPositionStays);

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool layoutPending_ = false;
    int layer_ = 0;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable uint64_t version_ = 0;
};

// Rotation from Euler degrees: about z, then x, then y (the convention of every authored
// angle in the game).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace platform
