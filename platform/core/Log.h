#pragma once
// The platform log: one line per record, with a level and a tag.

#include <fmt/format.h>

#include <functional>
#include <string_view>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Writes one record. Records below the minimum level, or all records while output is
// switched off, are dropped (sinks installed with AddLogSink still see them).
void Log(LogLevel level, std::string_view tag, std::string_view text);

inline void LogDebug(std::string_view tag, std::string_view text) { Log(LogLevel::Debug, tag, text); }
inline void LogInfo(std::string_view tag, std::string_view text) { Log(LogLevel::Info, tag, text); }
inline void LogWarning(std::string_view tag, std::string_view text) { Log(LogLevel::Warning, tag, text); }
inline void LogError(std::string_view tag, std::string_view text) { Log(LogLevel::Error, tag, text); }

template <typename... Args>
void Logf(LogLevel level, std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
    Log(level, tag, fmt::format(format, std::forward<Args>(args)...));
}

// The engine's log output switch (the start scene's `logEnabled`).
void SetLogEnabled(bool enabled);
bool LogEnabled();
void SetMinLogLevel(LogLevel level);

// Extra receivers of every record (the in-game log viewer, tests), called on the thread that
// logs. Returns an id for RemoveLogSink; once that returns, the sink is never called again.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view text)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);

}  // namespace platform
