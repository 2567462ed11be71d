/*
 * Bumps counters in the play statistics record and, except for revives, marks the record changed,
 * leaving the disk write to a later commit of changed saves. Per-song counts go through
 * GetEventData, which creates a missing song's entry on first use, so no caller has to register a
 * song beforehand.
 */
#include "save/LogEventDataCtrl.h"

#include <algorithm>
#include <limits>

#include "frame/AppSet.h"
#include "frame/TimeTool.h"

namespace {

// The counters are read from the save, which may hold any int: a full one stays full rather
// than overflowing.
void Count(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}

}  // namespace

void LogEventDataCtrl::PlayAtFirstDay() {
    Count(data().playCount);
    dataChange = true;
}

void LogEventDataCtrl::PlayLogEvent(int songId) {
    Count(GetEventData(songId).PlayCount);
    dataChange = true;
}

void LogEventDataCtrl::LogThreeEvent(int songId) {
    SongEvent& song = GetEventData(songId);
    // For an unknown song the lookup above has already appended an entry; its Success is 0, so the
    // call ends here without marking the record.
    if (song.Success != 1) return;
    Count(song.ThreeThenCount);
    dataChange = true;
}

void LogEventDataCtrl::LogResurgence(int songId) { Count(GetEventData(songId).ResurgenceCount); }

void LogEventDataCtrl::PlayCustomSong() {
    Count(data().customCount);
    dataChange = true;
}

void LogEventDataCtrl::RequireAdCount() {
    if (AppSet::IsExcludedDevice) return;
    Count(data().RequireAdCount);
    dataChange = true;
}

void LogEventDataCtrl::FailAdCount() {
    Count(data().FailAdCount);
    dataChange = true;
}

void LogEventDataCtrl::SuccesAdCount() {
    Count(data().SuccesADCount);
    dataChange = true;
}

bool LogEventDataCtrl::IsFirstDay() {
    LogEventData& record = data();
    if (record.FirstDay != 0) return false;
    // The clock is consulted only while FirstDay is 0, so once 1 is stored, setting the clock back
    // cannot reopen the first day.
    if (!Utils::Time::TimeTool::ISHour_24(record.RegisterDate)) return true;
    record.FirstDay = 1;
    dataChange = true;
    return false;
}

SongEvent& LogEventDataCtrl::GetEventData(int songId) {
    std::vector<SongEvent>& songs = data().SongEvenst;
    auto it =
        std::find_if(songs.begin(), songs.end(), [songId](const SongEvent& s) { return s.SongID == songId; });
    if (it != songs.end()) return *it;
    SongEvent& added = songs.emplace_back();
    added.SongID = songId;
    return added;
}
