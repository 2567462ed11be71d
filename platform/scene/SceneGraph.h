#pragma once
// The world: the root nodes of the loaded scene plus the persistent roots that survive scene
// changes, lookup by path and by name, and asynchronous scene loading by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

// A long operation that finishes in the background; polled on the frame thread.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
};

class SceneGraph {
  public:
    // Builds the content of a named scene under the given graph (authored scenes register
    // one each; template-backed scenes use the same hook).
    using SceneBuilder = std::function<void(SceneGraph&)>;

    static SceneGraph& Instance();

    Node* CreateRoot(std::string name);
    Node* AddRoot(std::shared_ptr<Node> node);
    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots_; }
    // Marks a root as surviving scene loads.
    void DontDestroyOnLoad(Node* root);
    bool IsPersistent(const Node* root) const;

    // "MainScript/CameraParent/MainCamera": the first name is a root's.
    Node* FindByPath(std::string_view path) const;
    // An active node of that name anywhere (a name with slashes is a path).
    Node* Find(std::string_view name) const;

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Starts loading a scene: the old scene's roots go, the new one is built. Done on a later
    // Update; null (logged) for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Advances loads in progress; called once per frame by the frame loop.
    void Update();

    // Drops every root and every registered scene (tests and shutdown).
    void Clear();

  private:
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft = 2;
    };

    std::vector<std::shared_ptr<Node>> roots_;
    std::vector<const Node*> persistent_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::vector<PendingLoad> pending_;
    std::string activeScene_;
};

}  // namespace platform
