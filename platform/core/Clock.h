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

// Wall clock.
int64_t UtcNowMs();
int64_t UnixNowSeconds();
// Tests only: the wall clock reads this Unix time (ms) until cleared, so calendar-day rules
// can be checked on chosen dates.
void SetWallClockForTest(int64_t utcMs);
void ClearWallClockForTest();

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

}  // namespace platform
