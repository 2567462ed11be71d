/*
 * Counts plays, ads and per-song runs in one record held by the base class. Counters go up in
 * memory, and setting dataChange leaves the write to a later WriteData instead of one write per
 * event. The per-song methods go through GetEventData, which creates a song's entry on first use.
 */
#include "save/LogEventDataCtrl.h"

#include <algorithm>

#include "frame/AppSet.h"
#include "frame/TimeTool.h"

void LogEventDataCtrl::PlayAtFirstDay() {
    ++data().playCount;
    dataChange = true;
}

void LogEventDataCtrl::PlayLogEvent(int songId) {
    ++GetEventData(songId).PlayCount;
    dataChange = true;
}

void LogEventDataCtrl::LogThreeEvent(int songId) {
    SongEvent& song = GetEventData(songId);
    // For a song without counters the lookup above has just appended a zeroed entry, so Success is
    // 0 and the run is not counted.
    if (song.Success != 1) return;
    ++song.ThreeThenCount;
    dataChange = true;
}

void LogEventDataCtrl::LogResurgence(int songId) { ++GetEventData(songId).ResurgenceCount; }

void LogEventDataCtrl::PlayCustomSong() {
    ++data().customCount;
    dataChange = true;
}

void LogEventDataCtrl::RequireAdCount() {
    if (AppSet::IsExcludedDevice) return;
    ++data().RequireAdCount;
    dataChange = true;
}

void LogEventDataCtrl::FailAdCount() {
    ++data().FailAdCount;
    dataChange = true;
}

void LogEventDataCtrl::SuccesAdCount() {
    ++data().SuccesADCount;
    dataChange = true;
}

bool LogEventDataCtrl::IsFirstDay() {
    LogEventData& record = data();
    if (record.FirstDay != 0) return false;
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
    // Growing the vector may move its elements, so a SongEvent reference taken earlier must not be
    // used after this.
    SongEvent& added = songs.emplace_back();
    added.SongID = songId;
    return added;
}
