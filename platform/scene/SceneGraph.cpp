/*
 * Holds the world as a list of root nodes, each owning the tree below it. Lookups walk down from
 * these roots, and a scene change replaces those that are not marked persistent. A load needs a
 * builder registered beforehand: the request only joins a queue, and later Update calls carry it
 * out and report through the operation shared with the caller.
 */
#include "platform/scene/SceneGraph.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

SceneGraph& SceneGraph::Instance() {
    static SceneGraph graph;
    return graph;
}

Node* SceneGraph::CreateRoot(std::string name) { return AddRoot(Node::Create(std::move(name))); }

Node* SceneGraph::AddRoot(std::shared_ptr<Node> node) {
    // Taken before the move, which leaves `node` empty.
    Node* raw = node.get();
    roots_.push_back(std::move(node));
    Node::NoteHierarchyChanged();
    return raw;
}

void SceneGraph::DontDestroyOnLoad(Node* root) {
    if (root && !root->Parent() && !IsPersistent(root)) persistent_.push_back(root);
}

bool SceneGraph::IsPersistent(const Node* root) const {
    // Compares addresses only, so a listed pointer is never followed.
    return std::find(persistent_.begin(), persistent_.end(), root) != persistent_.end();
}

// For "A/B/C" the root name is "A" and the rest "B/C". Roots may share a name: if one lacks the
// rest, the next is tried. Active flags are not checked here.
Node* SceneGraph::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName || root->Destroyed()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Node* SceneGraph::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        Node* n = FindByPath(name);
        return n && n->ActiveInHierarchy() ? n : nullptr;
    }
    // Depth-first over active nodes only.
    std::vector<const Node*> stack;
    // Pushed in reverse, so the first root is popped first and its subtree is searched before the
    // second root.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // Skipping a node also skips its subtree, as its children are never pushed.
        if (!n->ActiveSelf() || n->Destroyed()) continue;
        if (n->Name() == name) return const_cast<Node*>(n);
        const auto& children = n->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void SceneGraph::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool SceneGraph::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::shared_ptr<AsyncOperation> SceneGraph::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Logf(LogLevel::Error, "scene", "scene '{}' is not part of the game", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The name is copied because the caller's view may be gone by the Update that uses it.
    pending_.push_back(PendingLoad{std::string(name), op});
    return op;
}

void SceneGraph::Update() {
    if (pending_.empty()) return;
    // Loads finish in request order, one step per frame: progress first, then the swap.
    PendingLoad& load = pending_.front();
    // From 2, the first Update leaves 1 and reports half; the second reaches 0 and swaps. Two
    // queued loads therefore take four Updates.
    if (--load.framesLeft > 0) {
        load.operation->progress = 0.5f;
        return;
    }
    // Must precede the builder, or the new scene's roots would be erased too.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [this](const std::shared_ptr<Node>& r) {
                                    if (IsPersistent(r.get())) return false;
                                    r->Destroy();
                                    return true;
                                }),
                 roots_.end());
    auto it = scenes_.find(load.name);
    if (it != scenes_.end()) it->second(*this);
    activeScene_ = load.name;
    load.operation->progress = 1.0f;
    // Set after the builder returns, so a poller that sees it finds the scene built.
    load.operation->isDone = true;
    pending_.erase(pending_.begin());
}

void SceneGraph::Clear() {
    // Persistent roots go too, unlike in a scene change.
    for (auto& r : roots_) r->Destroy();
    roots_.clear();
    persistent_.clear();
    scenes_.clear();
    pending_.clear();
    activeScene_.clear();
}

}  // namespace platform
