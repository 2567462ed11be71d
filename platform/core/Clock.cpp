/*
 * Keeps two kinds of time. The frame clock holds the game time, step and frame count, and moves
 * only through AdvanceFrameClock and ResetFrameClock. The wall clock is read through UtcNowMs,
 * where a fixed test value wins over a pinned clock, and a pinned clock over the system clock plus
 * a shift. A pinned clock runs on game time, so it stands still between frames. The rest converts
 * between Unix seconds and calendar fields, in UTC, at a given offset or in the local zone, which
 * SetLocalZoneOffset can replace.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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

// The lowest int64 marks that no time is fixed, so 0 and times before 1970 can still be fixed.
constexpr int64_t kNoFixedWallClock = std::numeric_limits<int64_t>::min();
std::atomic<int64_t> gFixedWallClockMs{kNoFixedWallClock};

const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

struct WallClockHooks {
    bool pinned = false;
    int64_t pinnedMs = 0;   // the wall clock at game time pinnedAt
    double pinnedAt = 0.0;  // game seconds
    int64_t shiftMs = 0;    // added to the system clock when not pinned
    bool fixedZone = false;
    int zoneMinutes = 0;
};

WallClockHooks& Hooks() {
    static WallClockHooks hooks;
    return hooks;
}

// Unix seconds; any negative value means the real system clock is read.
std::atomic<int64_t> gSystemClockForTest{-1};

DateTime FromTm(const std::tm& t) {
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

double GameTime() { return Frame().gameTime; }
double DeltaTime() { return Frame().delta; }
uint64_t FrameCount() { return Frame().frames; }

// Takes the absolute game time, not a step. A time that goes back gives a step of 0 but is still
// stored: after 2.0, a call with 1.5 gives 0, and then 1.6 gives 0.1.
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
    if (int64_t fixed = gFixedWallClockMs.load(std::memory_order_relaxed); fixed != kNoFixedWallClock) {
        return fixed;
    }
    const WallClockHooks& h = Hooks();
    if (!h.pinned) return SystemUnixMs() + h.shiftMs;
    // Pinned at game time 10.0, the clock reads pinnedMs + 2500 at game time 12.5.
    return h.pinnedMs + static_cast<int64_t>(std::llround((GameTime() - h.pinnedAt) * 1000.0));
}

void SetWallClock(int64_t unixMs) {
    WallClockHooks& h = Hooks();
    h.pinned = true;
    h.pinnedMs = unixMs;
    h.pinnedAt = GameTime();
}

// Moves whichever base UtcNowMs is using. A shift made before pinning has no effect while the
// clock is pinned.
void AdvanceWallClock(int64_t ms) {
    WallClockHooks& h = Hooks();
    if (h.pinned) {
        h.pinnedMs += ms;
    } else {
        h.shiftMs += ms;
    }
}

void SetLocalZoneOffset(int offsetMinutes) {
    Hooks().fixedZone = true;
    Hooks().zoneMinutes = offsetMinutes;
}

// Drops the pin, the shift and the fixed zone, but leaves the two test clocks as they are.
void ResetWallClock() { Hooks() = WallClockHooks{}; }

int64_t UnixNowSeconds() { return UtcNowMs() / 1000; }

int64_t UnixMsOfReading(int64_t seconds, int64_t nanoseconds) {
    // One second is held back from the limit so that adding the milliseconds of the nanosecond
    // part cannot overflow either.
    constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000 - 1;
    // Far past any device's clock; kept from overflowing all the same.
    seconds = std::clamp<int64_t>(seconds, -kMaxSeconds, kMaxSeconds);
    return seconds * 1000 + nanoseconds / 1'000'000;
}

int64_t SystemUnixMs() {
    if (int64_t fixed = gSystemClockForTest.load(std::memory_order_relaxed); fixed >= 0) {
        return UnixMsOfReading(fixed, 0);
    }
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return UnixMsOfReading(static_cast<int64_t>(now.tv_sec), static_cast<int64_t>(now.tv_nsec));
}

void SetSystemClockForTest(int64_t unixSeconds) {
    gSystemClockForTest.store(unixSeconds, std::memory_order_relaxed);
}

void SetWallClockForTest(int64_t utcMs) { gFixedWallClockMs.store(utcMs, std::memory_order_relaxed); }
void ClearWallClockForTest() { gFixedWallClockMs.store(kNoFixedWallClock, std::memory_order_relaxed); }

DateTime LocalDateTime(int64_t unixSeconds) {
    if (Hooks().fixedZone) return OffsetDateTime(unixSeconds, Hooks().zoneMinutes);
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

int64_t UtcToUnix(const DateTime& utc) {
    // Days from the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
    const int64_t y = utc.year - (utc.month <= 2 ? 1 : 0);
    // Rounds down for negative years too: year -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (utc.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + utc.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970, y = 1969, era = 4, yoe = 369 and doy = 306, so doe = 135080 and 584388 +
    // 135080 - 719468 = 0 days.
    const int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + int64_t{utc.hour} * 3600 + int64_t{utc.minute} * 60 + utc.second;
}

int64_t LocalToUnix(const DateTime& local) {
    // The reverse of OffsetDateTime: at +120 minutes, local 02:00 is 00:00 UTC.
    if (Hooks().fixedZone) return UtcToUnix(local) - static_cast<int64_t>(Hooks().zoneMinutes) * 60;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value lets mktime work out whether summer time applies on that date.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace platform
