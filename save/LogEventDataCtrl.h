#pragma once
// Owner of the local play statistics record: play, ad and per-song counters kept on the
// device, independent of the remote analytics service.

#include <string_view>

#include "save/DataCtrl.h"
#include "save/LogEventData.h"

class LogEventDataCtrl : public DataCtrl<LogEventDataCtrl, LogEventData> {
  public:
    static constexpr std::string_view FileName = "/json/LogEvent.json";

    // A plain accessor over the loaded record, not an override of data().
    LogEventData& Data() { return data(); }  // NOLINT(bugprone-virtual-near-miss)

    // Every song preparation.
    void PlayAtFirstDay();
    // Run start: the song's run counter.
    void PlayLogEvent(int songId);
    // Run start: counts the run when the song is already marked a success.
    void LogThreeEvent(int songId);
    // Both revive paths. Leaves the record unmarked: it goes out with the next marked write.
    void LogResurgence(int songId);
    void PlayCustomSong();
    // A rewarded ad asked for; not counted on a device that never shows ads.
    void RequireAdCount();
    void FailAdCount();
    void SuccesAdCount();
    // True while the registration day is not over; the first check after it is over marks
    // the record (FirstDay = 1) and every later one is false.
    bool IsFirstDay();
    // Start-up: only makes sure the record is loaded.
    void LogPlayCountAtSceondDay() { data(); }
    // The song's counters, appended when the song has none yet. Valid until the next append.
    SongEvent& GetEventData(int songId);
};
