#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <limits>

namespace platform {
namespace {

struct FrameClock {
    double gameTime = 0.0;
    double delta = 0.0;
    uint64_t frames = 0;
};

FrameClock& Frame() {
    static FrameClock clock;
    return clock;
}

constexpr int64_t kNoFixedWallClock = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> gFixedWallClockMs{kNoFixedWallClock};

const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

DateTime FromTm(const std::tm& t) {
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

double GameTime() { return Frame().gameTime; }
double DeltaTime() { return Frame().delta; }
uint64_t FrameCount() { return Frame().frames; }

void AdvanceFrameClock(double gameTimeSeconds) {
    FrameClock& c = Frame();
    c.delta = gameTimeSeconds - c.gameTime;
    if (c.delta < 0.0) c.delta = 0.0;
    c.gameTime = gameTimeSeconds;
    ++c.frames;
}

void ResetFrameClock() { Frame() = FrameClock{}; }

double RealTimeSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

int64_t UtcNowMs() {
    using namespace std::chrono;
    if (int64_t fixed = gFixedWallClockMs.load(std::memory_order_relaxed); fixed != kNoFixedWallClock) {
        return fixed;
    }
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UnixNowSeconds() { return UtcNowMs() / 1000; }

void SetWallClockForTest(int64_t utcMs) { gFixedWallClockMs.store(utcMs, std::memory_order_relaxed); }
void ClearWallClockForTest() { gFixedWallClockMs.store(kNoFixedWallClock, std::memory_order_relaxed); }

DateTime LocalDateTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

DateTime UtcDateTime(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

DateTime OffsetDateTime(int64_t unixSeconds, int offsetMinutes) {
    return UtcDateTime(unixSeconds + static_cast<int64_t>(offsetMinutes) * 60);
}

int64_t LocalToUnix(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace platform
