/*
 * Keeps callbacks sorted by phase and order, and runs those of one phase on request. The list must
 * not grow or shrink while it is being walked, so meanwhile additions wait in a second list and
 * removals only set a flag. Both are settled when the phase ends.
 */
#include "platform/core/FrameHooks.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> run;
    bool removed = false;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

std::vector<Hook>& Pending() {
    static std::vector<Hook> pending;
    return pending;
}

int gNextId = 1;
bool gRunning = false;

void Insert(Hook h) {
    auto& hooks = Hooks();
    auto at = std::upper_bound(hooks.begin(), hooks.end(), h, [](const Hook& a, const Hook& b) {
        // upper_bound puts a new hook behind those with the same phase and order, which keeps
        // registration order.
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks.insert(at, std::move(h));
}

}  // namespace

int AddFrameHook(FramePhase phase, std::function<void()> hook, int order) {
    Hook h{gNextId++, phase, order, std::move(hook)};
    int id = h.id;
    // Hooks added while hooks run join after the current phase.
    if (gRunning) {
        Pending().push_back(std::move(h));
    } else {
        Insert(std::move(h));
    }
    return id;
}

void RemoveFrameHook(int id) {
    // A hook may be removed while it still waits in Pending; its flag moves with it and it is
    // erased after the merge.
    for (auto* list : {&Hooks(), &Pending()}) {
        for (auto& h : *list) {
            if (h.id == id) h.removed = true;  // erased once no phase is running
        }
    }
    if (!gRunning) {
        auto& hooks = Hooks();
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return h.removed; }),
                    hooks.end());
    }
}

void RunFrameHooks(FramePhase phase) {
    gRunning = true;
    for (auto& h : Hooks()) {
        // The flag is read just before each call, so a hook removed by an earlier one in this
        // phase no longer runs.
        if (h.phase == phase && !h.removed && h.run) h.run();
    }
    gRunning = false;
    for (auto& h : Pending()) Insert(std::move(h));
    Pending().clear();
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return h.removed; }),
                hooks.end());
}

}  // namespace platform
