/*
 * Turns analytics calls into records and passes them to one shared EventSink, which writes them on
 * its own thread. Events and user properties meet in HandOver, which adds the time and the target
 * folder. Write failures travel back the other way: a frame hook or FlushEvents picks them up and
 * logs them. CheckDependencies should run first, on the frame thread, because the first use of the
 * sink also registers that hook.
 */
#include "platform/analytics/Analytics.h"

#include <utility>

#include "platform/analytics/EventSink.h"
#include "platform/analytics/FrameCallbacks.h"
#include "platform/analytics/RemoteConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/Log.h"
#include "platform/store/Paths.h"

namespace platform::analytics {
namespace {

constexpr std::string_view kTag = "analytics";

DependencyStatus gDependencyStatus = DependencyStatus::Available;

// Declared ahead because Sink registers it as a hook while its body calls Sink.
void ReportFailure();

// Both statics are made once, on the first call, by whichever thread makes it.
EventSink& Sink() {
    static EventSink sink;
    // Write failures are found on the writer thread; the log line comes from the frame.
    static const int hook = AddFrameHook(FramePhase::Background, ReportFailure);
    (void)hook;
    return sink;
}

void ReportFailure() {
    if (auto failure = Sink().TakeFailure()) {
        Log(LogLevel::Error, kTag, *failure + "; analytics records wait in memory and may be dropped");
    }
}

void HandOver(Record record) {
    // Stamped at the call, so time spent waiting for the writer does not shift it. The folder is
    // also looked up for each record, so a changed data folder applies from the next record on.
    record.time = UnixNowSeconds();
    Sink().Push(std::move(record), DataFolder());
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

void CheckDependencies(std::function<void(DependencyStatus)> done) {
    // The writer and its frame hook start here, on the frame thread, so that a record sent
    // later from an ad callback's thread finds them made.
    (void)Sink();
    // Copied now: a status set between this call and the later frame does not alter the outcome.
    const DependencyStatus status = gDependencyStatus;
    PostToFrame([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void LogEvent(std::string_view name) { LogEvent(name, std::vector<Param>{}); }

void LogEvent(std::string_view name, std::string_view paramName, std::string_view value) {
    std::vector<Param> params;
    params.push_back(Param{std::string(paramName), std::string(value)});
    LogEvent(name, std::move(params));
}

void LogEvent(std::string_view name, std::vector<Param> params) {
    Record record;
    record.kind = RecordKind::Event;
    record.name = name;
    record.params = std::move(params);
    HandOver(std::move(record));
}

void SetUserProperty(std::string_view name, std::string_view value) {
    Record record;
    record.kind = RecordKind::UserProperty;
    record.name = name;
    record.value = value;
    HandOver(std::move(record));
}

std::filesystem::path CurrentEventsFile() { return EventsFile(DataFolder()); }

void FlushEvents() {
    // Flushing first lets ReportFailure see failures from the records that were still waiting.
    Sink().Flush();
    ReportFailure();
}

uint64_t EventsWritten() { return Sink().LinesWritten(); }
uint64_t EventsDropped() { return Sink().LinesDropped(); }

void SetDependencyStatusForTest(DependencyStatus status) { gDependencyStatus = status; }

// The order matters: the flush brings out failures of pending writes, and taking the failure then
// discards it, so the frame hook does not log it during the next test.
void ResetServiceForTest() {
    Sink().Flush();
    (void)Sink().TakeFailure();
    DropPosted();
    gDependencyStatus = DependencyStatus::Available;
    ResetRemoteConfigForTest();
}

}  // namespace platform::analytics
