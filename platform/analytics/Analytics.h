#pragma once
// The analytics service: events with text, integer and floating-point parameters, user
// properties, and the dependency check that starts the service.
//
// Index:
//   - Service start      CheckDependencies
//   - Records            LogEvent, SetUserProperty
//   - Desktop stand-in   the events file, FlushEvents, test controls
//
// On desktop and in the headless backend the service is a stand-in of our own: every record
// becomes one JSON line in the data folder's events file (see EventSink.h), written off the
// frame thread. The calls below only hand a record over and never fail the caller.

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsRecord.h"

namespace platform::analytics {

// ---------------------------------------------------------------- service start

enum class DependencyStatus {
    Available,
    UnavailableMissing,         // a component the service needs is not installed
    UnavailableUpdateRequired,  // installed, but too old
    UnavailableDisabled,        // switched off on the device
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

// Checks what the service depends on and starts it; `done` gets the outcome on the frame
// thread in a later frame.
void CheckDependencies(std::function<void(DependencyStatus)> done);

// ---------------------------------------------------------------- records
// Safe from any thread once CheckDependencies has run (ad callbacks log from their own).

void LogEvent(std::string_view name);
void LogEvent(std::string_view name, std::string_view paramName, std::string_view value);
// Parameters keep their order and their types.
void LogEvent(std::string_view name, std::vector<Param> params);
void SetUserProperty(std::string_view name, std::string_view value);

// ---------------------------------------------------------------- desktop stand-in

// Where the records of the current data folder go.
std::filesystem::path CurrentEventsFile();
// Blocks until every record handed over so far is written (or dropped), then logs a write
// failure not reported yet. For tests, tools and shutdown; the frame never waits for it.
void FlushEvents();
// Records written to and dropped from events files since start.
uint64_t EventsWritten();
uint64_t EventsDropped();

// Tests: the outcome of the next dependency checks (Available until set).
void SetDependencyStatusForTest(DependencyStatus status);
// Tests: waits for the writer, drops pending completions and puts every stand-in setting
// (this file's and the remote configuration's) back to its start value.
void ResetServiceForTest();

}  // namespace platform::analytics
