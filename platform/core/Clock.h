#pragma once
// Clocks: the frame clock (game time, advanced once per frame by the backend), real time,
// and calendar conversions between Unix seconds and local or fixed-offset date-times.

#include <cstdint>

namespace platform {

// Game time since start in seconds. The time scale is never changed, so this is the running
// time of the application as seen at the start of the current frame.
double GameTime();
// Length of the current frame in seconds.
double DeltaTime();
// Frames begun since start.
uint64_t FrameCount();
// Called by the frame loop at the start of each frame with the new game time.
void AdvanceFrameClock(double gameTimeSeconds);
void ResetFrameClock();

// Monotonic real time since the process started, in seconds.
double RealTimeSinceStart();

// Wall clock. The game reads it only through these two and LocalDateTime, so the hooks
// below move what every date computation sees. Any date a device can be set to reads right:
// the system clock's seconds and fraction are combined in milliseconds (good for 292 million
// years), never in the standard clock's nanoseconds, which overflow in April 2262.
int64_t UtcNowMs();
int64_t UnixNowSeconds();
// Tests only: the wall clock reads this Unix time (ms) until cleared, so calendar-day rules
// can be checked on chosen dates.
void SetWallClockForTest(int64_t utcMs);
void ClearWallClockForTest();

// Unix milliseconds of a reading of the system's real-time clock (seconds and nanoseconds).
int64_t UnixMsOfReading(int64_t seconds, int64_t nanoseconds);
// The system's real-time clock in Unix milliseconds, as UtcNowMs reads it when no hook moves
// it (also the time of day in log lines).
int64_t SystemUnixMs();
// Tests only: the system's real-time clock reads these seconds (from now on, without
// running) instead of the device's; a negative value gives the device's back.
void SetSystemClockForTest(int64_t unixSeconds);

// Test hooks for the wall clock and the time zone (scenarios, tests).
// Pins the wall clock to `unixMs` now; from then on it runs with game time, so a headless
// run sees the same times on every machine.
void SetWallClock(int64_t unixMs);
// Moves the wall clock (pinned or not) by `ms`.
void AdvanceWallClock(int64_t ms);
// Makes the local time zone a fixed offset from UTC (no daylight saving).
void SetLocalZoneOffset(int offsetMinutes);
// Back to the system's clock and zone.
void ResetWallClock();

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateTime LocalDateTime(int64_t unixSeconds);
DateTime UtcDateTime(int64_t unixSeconds);
// The date-time at a fixed offset from UTC (e.g. +8 hours), independent of the local zone.
DateTime OffsetDateTime(int64_t unixSeconds, int offsetMinutes);
// Unix seconds of a local date-time.
int64_t LocalToUnix(const DateTime& local);
// Unix seconds of a UTC date-time.
int64_t UtcToUnix(const DateTime& utc);

}  // namespace platform
