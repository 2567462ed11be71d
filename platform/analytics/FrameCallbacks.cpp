/*
 * Holds callbacks in one vector that a frame hook, added on the first post, empties.
 */
#include "platform/analytics/FrameCallbacks.h"

#include <utility>
#include <vector>

#include "platform/core/FrameHooks.h"

namespace platform::analytics {
namespace {

std::vector<std::function<void()>>& Posted() {
    static std::vector<std::function<void()>> posted;
    return posted;
}

}  // namespace

void PostToFrame(std::function<void()> callback) {
    static const int hook = AddFrameHook(FramePhase::Background, RunPosted);
    (void)hook;
    Posted().push_back(std::move(callback));
}

void RunPosted() {
    std::vector<std::function<void()>> now;
    // Swapping first keeps the loop valid when a callback posts another, which would otherwise
    // grow the vector being walked.
    now.swap(Posted());
    for (auto& callback : now) {
        if (callback) callback();
    }
}

void DropPosted() { Posted().clear(); }

}  // namespace platform::analytics
