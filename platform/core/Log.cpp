/*
 * Writes each record that passes the switch and the minimum level to stderr through spdlog, then
 * hands every record to the registered sinks. One shared state holds the logger, the filters and
 * the sinks, under two locks. Log and RemoveLogSink both take the dispatch lock before the state
 * lock, so the two cannot deadlock. The sinks run from a copy once the state lock is released, so
 * a sink can log or change the filters itself.
 */
#include "platform/core/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"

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

// The local time of day ("21:05:50.045") from the game's own reading of the clock: spdlog's
// nanosecond clock gives garbage on a device set past April 2262.
class TimeOfDay : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        const int64_t ms = SystemUnixMs();
        // For example, 75845 ms splits into 75 whole seconds and a fraction printed as 845.
        const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
        std::tm local{};
        // A time that cannot be converted prints as 00:00:00 and its milliseconds.
        if (!localtime_r(&seconds, &local)) local = std::tm{};
        fmt::format_to(std::back_inserter(dest), "{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min,
                       local.tm_sec, static_cast<int>(ms % 1000));
    }
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<TimeOfDay>(); }
};

// Built on first use, so static initialisers in other sources can log before main.
LogState& State() {
    static LogState state;
    return state;
}

// Creates the logger on the first record written. The caller holds the state mutex, which keeps
// two threads from registering the same name twice; spdlog throws on a duplicate.
std::shared_ptr<spdlog::logger>& Logger(LogState& s) {
    if (!s.logger) {
        s.logger = spdlog::stderr_color_mt("cadence");
        auto formatter = std::make_unique<spdlog::pattern_formatter>();
        formatter->add_flag<TimeOfDay>('*').set_pattern("%* %^%L%$ %v");
        s.logger->set_formatter(std::move(formatter));
        // spdlog's default level would drop Debug records, so it lets everything through and
        // minLevel alone decides.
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
            // The text is passed as an argument, not as the format, so braces in it print
            // unchanged.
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
    // Waits until a record being dispatched on another thread has gone through its sinks.
    std::lock_guard dispatch(State().dispatch);
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](auto& e) { return e.first == id; }),
                sinks.end());
}

}  // namespace platform
