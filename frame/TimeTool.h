#pragma once
// Time-stamp helpers: whole Unix seconds and local calendar dates.

#include <cstdint>

#include "platform/core/Clock.h"

namespace Utils::Time {

struct TimeTool {
    // Whole seconds since the Unix epoch (equal to the Unix time).
    static int64_t ToTimestamp();
    // The local date-time `stamp` seconds after the epoch.
    static platform::DateTime StampToDate(int64_t stamp);
    // Whether the local calendar day has changed since `lastStamp` (compared to now).
    static bool ISHour_24(int64_t lastStamp);
    // The same rule between two stamps: a later year, else a later month, else a later day.
    static bool DayChanged(int64_t lastStamp, int64_t nowStamp);
};

}  // namespace Utils::Time
