#pragma once
// A widget's reference to another node of its tree, kept as a path relative to the widget's
// own node ("Viewport/Content", "../Handle", "" for itself) so that copies of a template
// point into their own tree. Nodes outside the tree are held directly.

#include <string>
#include <string_view>

#include "platform/scene/Node.h"

namespace platform {

class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(std::string path) : path_(std::move(path)), hasPath_(true) {}

    // Points at `target` from `owner`: by path when it is in owner's tree, else directly.
    void Set(const Node* owner, Node* target);
    void SetPath(std::string path);
    void Clear();
    bool Empty() const { return !hasPath_ && !direct_; }
    const std::string& Path() const { return path_; }

    // The node, resolved against `owner`; null when missing.
    Node* Resolve(const Node* owner) const;
    template <typename T>
    T* Get(const Node* owner) const {
        Node* n = Resolve(owner);
        return n ? n->GetComponent<T>() : nullptr;
    }

    // Copies keep the path only; a direct node stays shared.
    NodeRef(const NodeRef& other) : path_(other.path_), hasPath_(other.hasPath_), direct_(other.direct_) {}
    NodeRef& operator=(const NodeRef& other) {
        if (this == &other) return *this;
        path_ = other.path_;
        hasPath_ = other.hasPath_;
        direct_ = other.direct_;
        cache_ = {};
        cacheOwner_ = nullptr;
        return *this;
    }

  private:
    std::string path_;
    bool hasPath_ = false;
    NodeHandle direct_;
    mutable NodeHandle cache_;
    mutable const Node* cacheOwner_ = nullptr;
};

// The node at a relative path ("a/b", "../c"); null when missing.
Node* FindRelative(const Node* from, std::string_view path);
// The relative path from `from` to `to`, when `to` shares from's tree; false otherwise.
bool RelativePath(const Node* from, const Node* to, std::string& out);

}  // namespace platform
