#include "platform/fx/FxRuntime.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

namespace platform::fx {

// After the tweens (order 0), so emitters and trails see where the tweens put things.
constexpr int kFxHookOrder = 50;

struct Runtime {
    std::array<std::vector<FxComponent*>, 3> lists;
    bool updating = false;
    bool hooked = false;
    bool holes = false;
    bool trailEmission = true;

    static Runtime& Get() {
        // Never destroyed: effects held by other statics (template caches) unregister at exit.
        static Runtime* r = new Runtime;
        return *r;
    }

    void Add(FxComponent* c) {
        if (!hooked) {
            hooked = true;
            AddFrameHook(
                FramePhase::Late, [] { Update(static_cast<float>(DeltaTime())); }, kFxHookOrder);
        }
        auto& list = lists[static_cast<size_t>(c->phase_)];
        c->slot_ = list.size();
        list.push_back(c);
    }

    void Remove(FxComponent* c) {
        auto& list = lists[static_cast<size_t>(c->phase_)];
        if (c->slot_ >= list.size() || list[c->slot_] != c) return;
        if (updating) {
            // The step loop holds indices: leave a hole, closed after the loop.
            list[c->slot_] = nullptr;
            holes = true;
            return;
        }
        list[c->slot_] = list.back();
        list[c->slot_]->slot_ = c->slot_;
        list.pop_back();
    }

    void Compact() {
        for (auto& list : lists) {
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
        }
        holes = false;
    }
};

namespace {

// Every effect component's constructor lives in this file, so the loaders register whenever
// effects are linked in at all, before any template is read.
const bool kLoadersRegistered = (RegisterFxComponentLoaders(), true);

// Active all the way up to a root of the scene (prototypes and detached trees are not).
bool ActiveInScene(const Node* node, const std::vector<std::shared_ptr<Node>>& roots) {
    const Node* top = node;
    for (const Node* n = node; n; n = n->Parent()) {
        if (!n->ActiveSelf() || n->Destroyed()) return false;
        top = n;
    }
    return std::any_of(roots.begin(), roots.end(), [top](const auto& r) { return r.get() == top; });
}

}  // namespace

FxComponent::FxComponent(Phase phase) : phase_(phase) { Runtime::Get().Add(this); }

FxComponent::FxComponent(const FxComponent& other) : Component(other), phase_(other.phase_) {
    Runtime::Get().Add(this);
}

FxComponent::~FxComponent() { Runtime::Get().Remove(this); }

void Update(float dt) {
    Runtime& rt = Runtime::Get();
    if (rt.updating) return;
    rt.updating = true;
    dt = std::max(0.0f, dt);
    const auto& roots = SceneGraph::Instance().Roots();
    for (auto& list : rt.lists) {
        // Components made during the pass are stepped from the next frame on.
        for (size_t i = 0, n = list.size(); i < n; ++i) {
            FxComponent* c = list[i];
            if (!c) continue;
            Node* node = c->GetNode();
            bool active = node && ActiveInScene(node, roots);
            if (active && !c->wasActive_) {
                bool first = !c->seenActive_;
                c->seenActive_ = true;
                c->wasActive_ = true;
                c->OnBecameActive(first);
                if (!list[i]) continue;  // destroyed by its own start
            }
            c->wasActive_ = active;
            if (active && c->Enabled()) c->Step(dt);
        }
    }
    rt.updating = false;
    if (rt.holes) rt.Compact();
}

void Replay(Node& root) {
    std::vector<FxComponent*> all;
    root.GetComponentsInChildren(all, true);
    for (FxComponent* c : all) c->OnBecameActive(false);
}

size_t RegisteredCount() {
    size_t n = 0;
    for (const auto& list : Runtime::Get().lists) {
        n += static_cast<size_t>(
            std::count_if(list.begin(), list.end(), [](auto* c) { return c != nullptr; }));
    }
    return n;
}

void SetTrailEmission(bool on) { Runtime::Get().trailEmission = on; }
bool TrailEmission() { return Runtime::Get().trailEmission; }

}  // namespace platform::fx
