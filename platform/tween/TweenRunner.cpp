// The runner: owns every top-level tween and steps them from the Late frame hook.

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/tween/HandleBaseImpl.h"
#include "platform/tween/TweenCore.h"

namespace platform::tween {

template class HandleBase<Tween>;

namespace {

struct Runner {
    std::vector<std::shared_ptr<detail::TweenCore>> active;
    // Made since the last pass began; they join at the start of the next one.
    std::vector<std::shared_ptr<detail::TweenCore>> pending;
    bool updating = false;
    bool hooked = false;
};

Runner& R() {
    static Runner runner;
    return runner;
}

void EnsureHook() {
    Runner& r = R();
    if (r.hooked) return;
    r.hooked = true;
    AddFrameHook(FramePhase::Late, [] { Update(static_cast<float>(DeltaTime())); });
}

bool Gone(const std::shared_ptr<detail::TweenCore>& c) { return c->dead || c->parent; }

// Dead tweens are dropped only here, never while one of their callbacks may be running.
void Sweep(std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), Gone), list.end());
}

std::vector<std::shared_ptr<detail::TweenCore>> Matching(const void* target) {
    std::vector<std::shared_ptr<detail::TweenCore>> out;
    if (!target) return out;
    Runner& r = R();
    for (auto* list : {&r.active, &r.pending}) {
        for (auto& c : *list) {
            if (!Gone(c) && c->target == target) out.push_back(c);
        }
    }
    return out;
}

}  // namespace

namespace detail {

void Register(const std::shared_ptr<TweenCore>& core) {
    EnsureHook();
    R().pending.push_back(core);
}

}  // namespace detail

void Update(float dt) {
    Runner& r = R();
    if (r.updating) return;
    r.updating = true;
    Sweep(r.active);
    for (auto& c : r.pending) {
        if (!Gone(c)) r.active.push_back(std::move(c));
    }
    r.pending.clear();
    const double step = std::max(0.0f, dt);
    // New tweens go to `pending`, so `active` keeps its size during the pass.
    for (size_t i = 0, n = r.active.size(); i < n; ++i) {
        auto core = r.active[i];
        if (!Gone(core)) core->Advance(step);
    }
    Sweep(r.active);
    r.updating = false;
}

void KillTweensOf(const void* target, bool complete) {
    for (auto& c : Matching(target)) {
        if (c->dead) continue;
        if (complete) c->CompleteNow();
        c->Finish(true);
    }
}

void KillTweensOf(const NodeHandle& node, bool complete) { KillTweensOf(node.Get(), complete); }

void CompleteTweensOf(const void* target) {
    for (auto& c : Matching(target)) c->CompleteNow();
}

void CompleteTweensOf(const NodeHandle& node) { CompleteTweensOf(node.Get()); }

int TweensOf(const void* target) {
    int n = 0;
    for (auto& c : Matching(target)) n += c->dead ? 0 : 1;
    return n;
}

void KillAll() {
    Runner& r = R();
    for (auto* list : {&r.active, &r.pending}) {
        for (auto& c : *list) c->Finish(false);
    }
    // Dropped by the next pass: a callback of one of them may be running right now.
}

int ActiveCount() {
    Runner& r = R();
    int n = 0;
    for (auto* list : {&r.active, &r.pending}) {
        for (auto& c : *list) n += Gone(c) ? 0 : 1;
    }
    return n;
}

}  // namespace platform::tween
