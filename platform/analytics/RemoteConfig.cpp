/*
 * Keeps the configuration's bookkeeping in one static object: a fetch completes through
 * PostToFrame and raises a flag, which activation consumes.
 */
#include "platform/analytics/RemoteConfig.h"

#include <utility>

#include "platform/analytics/FrameCallbacks.h"

namespace platform::analytics {
namespace {

struct RemoteConfigState {
    std::map<std::string, std::string> defaults;
    RemoteConfigInfo info;
    FetchStatus nextOutcome = FetchStatus::Success;
    bool fetchedNotActive = false;
};

RemoteConfigState& State() {
    static RemoteConfigState state;
    return state;
}

}  // namespace

std::string_view FetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    return "Unknown";
}

void SetRemoteDefaults(std::map<std::string, std::string> defaults) {
    State().defaults = std::move(defaults);
    State().info.defaultsSet = true;
}

void FetchRemoteConfig(int64_t cacheLifetimeSeconds, std::function<void(FetchStatus)> done) {
    RemoteConfigState& state = State();
    ++state.info.fetchCount;
    state.info.lastCacheLifetimeSeconds = cacheLifetimeSeconds;
    // Taken when the fetch is asked for, so a later SetFetchOutcomeForTest does not alter one
    // under way.
    const FetchStatus outcome = state.nextOutcome;
    PostToFrame([outcome, done = std::move(done)] {
        // The flag is raised before done runs, so done can activate at once and get true.
        if (outcome == FetchStatus::Success) State().fetchedNotActive = true;
        if (done) done(outcome);
    });
}

bool ActivateRemoteConfig() {
    RemoteConfigState& state = State();
    // Two successful fetches in a row still allow one activation, because they share the flag.
    if (!state.fetchedNotActive) return false;
    state.fetchedNotActive = false;
    ++state.info.activateCount;
    return true;
}

RemoteConfigInfo GetRemoteConfigInfo() { return State().info; }

void SetFetchOutcomeForTest(FetchStatus status) { State().nextOutcome = status; }

// Completions already posted stay queued; DropPosted clears those.
void ResetRemoteConfigForTest() { State() = RemoteConfigState{}; }

}  // namespace platform::analytics
