/*
 * Turns node paths into nodes and back, and keeps a reference that is either such a path or a
 * direct handle. Set prefers a path and falls back to the handle; Resolve walks the path from the
 * owner and remembers the result for that owner.
 */
#include "platform/uikit/NodeRef.h"

#include <vector>

namespace platform {

Node* FindRelative(const Node* from, std::string_view path) {
    if (!from) return nullptr;
    Node* at = const_cast<Node*>(from);
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->Parent();
        } else {
            Node* next = nullptr;
            for (const auto& c : at->Children()) {
                // Among children of the same name the first one wins.
                if (c->Name() == part) {
                    next = c.get();
                    break;
                }
            }
            at = next;
        }
        if (!at) return nullptr;
    }
    return at;
}

bool RelativePath(const Node* from, const Node* to, std::string& out) {
    if (!from || !to) return false;
    std::vector<const Node*> up;
    for (const Node* n = from; n; n = n->Parent()) up.push_back(n);
    std::vector<const Node*> down;
    for (const Node* n = to; n; n = n->Parent()) {
        for (size_t i = 0; i < up.size(); ++i) {
            if (up[i] == n) {
                std::string path;
                // One ".." per step up to the nearest common ancestor, then the names down: from
                // A/B to A/C/D gives "../C/D". A node to itself gives an empty path.
                for (size_t k = 0; k < i; ++k) path += path.empty() ? ".." : "/..";
                for (auto it = down.rbegin(); it != down.rend(); ++it) {
                    if (!path.empty()) path += "/";
                    path += (*it)->Name();
                }
                out = path;
                return true;
            }
        }
        down.push_back(n);
    }
    return false;
}

void NodeRef::Set(const Node* owner, Node* target) {
    Clear();
    if (!target) return;
    std::string path;
    // The path is walked back as a test: a second sibling of the same name would resolve to the
    // first, so such a target is held directly.
    if (RelativePath(owner, target, path) && FindRelative(owner, path) == target) {
        path_ = std::move(path);
        hasPath_ = true;
    } else {
        direct_ = target->Handle();
    }
}

void NodeRef::SetPath(std::string path) {
    Clear();
    path_ = std::move(path);
    hasPath_ = true;
}

void NodeRef::Clear() {
    path_.clear();
    hasPath_ = false;
    direct_ = {};
    cache_ = {};
    cacheOwner_ = nullptr;
}

Node* NodeRef::Resolve(const Node* owner) const {
    if (!hasPath_) return direct_.Get();
    // The cache serves one owner; another owner, or a handle that yields null, walks the path
    // again.
    if (cacheOwner_ == owner) {
        if (Node* n = cache_.Get()) return n;
    }
    Node* n = FindRelative(owner, path_);
    cache_ = n ? n->Handle() : NodeHandle();
    cacheOwner_ = owner;
    return n;
}

}  // namespace platform
