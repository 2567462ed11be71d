/*
 * Reads the clock as Unix seconds and compares stamps by their local calendar fields, so two
 * stamps a minute apart across midnight count as different days.
 */
#include "frame/TimeTool.h"

namespace Utils::Time {

int64_t TimeTool::ToTimestamp() { return platform::UnixNowSeconds(); }

platform::DateTime TimeTool::StampToDate(int64_t stamp) { return platform::LocalDateTime(stamp); }

bool TimeTool::DayChanged(int64_t lastStamp, int64_t nowStamp) {
    platform::DateTime last = StampToDate(lastStamp);
    platform::DateTime now = StampToDate(nowStamp);
    if (now.year > last.year) return true;
    if (now.month > last.month) return true;
    return now.day > last.day;
}

bool TimeTool::ISHour_24(int64_t lastStamp) { return DayChanged(lastStamp, ToTimestamp()); }

}  // namespace Utils::Time
