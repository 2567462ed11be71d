/*
 * Writes records to stderr through spdlog and hands each one to the added sinks. One mutex guards
 * the settings and the sink list; the recursive one is held for the whole of Log, so threads
 * deliver their records one at a time. Code that needs both takes dispatch first, and must keep
 * that order or two threads could block each other. Sinks run from a copy of the list with the
 * first mutex released, so they can log or change settings themselves.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;  // background threads (decoders, HTTP) may log too
    // Held while sinks run, so that no sink is called once RemoveLogSink has returned.
    // Recursive: a sink may log.
    std::recursive_mutex dispatch;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextSinkId = 1;
    bool enabled = true;
    LogLevel minLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

std::shared_ptr<spdlog::logger>& Logger(LogState& s) {
    // Created on first use. Log calls this with the mutex held, so two threads can't both create
    // it.
    if (!s.logger) {
        s.logger = spdlog::stderr_color_mt("cadence");
        s.logger->set_pattern("%H:%M:%S.%e %^%L%$ %v");
        // Lets everything through, because Log has already filtered by minLevel.
        s.logger->set_level(spdlog::level::trace);
    }
    return s.logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log(LogLevel level, std::string_view tag, std::string_view text) {
    LogState& s = State();
    std::lock_guard dispatch(s.dispatch);
    std::vector<LogSink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.enabled && level >= s.minLevel) {
            Logger(s)->log(ToSpd(level), "[{}] {}", tag, text);
        }
        sinks.reserve(s.sinks.size());
        for (auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    for (auto& sink : sinks) sink(level, tag, text);
}

void SetLogEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool LogEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void SetMinLogLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

int AddLogSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSinkId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveLogSink(int id) {
    // Waits for a record being delivered on another thread. A sink that removes itself gets
    // through, as the lock is recursive.
    std::lock_guard dispatch(State().dispatch);
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& e) { return e.first == id; }),
                sinks.end());
}

}  // namespace platform
