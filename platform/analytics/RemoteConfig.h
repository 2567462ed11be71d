#pragma once
// The analytics service's remote configuration: defaults, a fetch and its activation.
//
// The desktop stand-in has no server: a fetch brings no values and completes, in a later
// frame, with the outcome a test chose (Success unless set).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::analytics {

enum class FetchStatus { Success, Failure, Pending };
std::string_view FetchStatusName(FetchStatus status);

// What the service knows of its configuration (for diagnostics and tests).
struct RemoteConfigInfo {
    bool defaultsSet = false;
    int fetchCount = 0;
    int64_t lastCacheLifetimeSeconds = -1;  // of the last fetch; -1 before any
    int activateCount = 0;                  // activations that took fetched values
};

void SetRemoteDefaults(std::map<std::string, std::string> defaults);
// Fetches the values unless those cached are younger than the lifetime (0: always fetch);
// `done` gets the outcome on the frame thread in a later frame.
void FetchRemoteConfig(int64_t cacheLifetimeSeconds, std::function<void(FetchStatus)> done);
// Makes the last successfully fetched values active; false when there were none to take.
bool ActivateRemoteConfig();
RemoteConfigInfo GetRemoteConfigInfo();

// Tests: the outcome of the next fetches.
void SetFetchOutcomeForTest(FetchStatus status);
// Tests: back to no defaults, no fetches, outcome Success.
void ResetRemoteConfigForTest();

}  // namespace platform::analytics
