#pragma once
// Local play statistics: play and ad counts and per-song counters.

#include <cstdint>
#include <vector>

#include "frame/TimeTool.h"
#include "save/IData.h"
#include "save/JsonFields.h"

struct SongEvent {
    int SongID = 0;
    int FirstPlay = 0;
    int FirstFail = 0;
    int PlayCount = 0;  // runs started
    int FailCount = 0;
    int Success = 0;
    int ThreeThenCount = 0;   // runs started while Success is 1
    int ResurgenceCount = 0;  // revives

    bool operator==(const SongEvent&) const = default;
};
SAVE_RECORD_JSON(SongEvent, SongID, FirstPlay, FirstFail, PlayCount, FailCount, Success, ThreeThenCount,
                 ResurgenceCount)

struct LogEventData : IData {
    // Unix seconds when the record was first created.
    int64_t RegisterDate = Utils::Time::TimeTool::ToTimestamp();
    int FirstDay = 0;  // 1 once the registration day is over; 2 reserved
    int playCount = 0;
    int customCount = 0;
    int SuccessCount = 0;
    int accountCount = 0;
    int RequireAdCount = 0;
    int FailAdCount = 0;
    int SuccesADCount = 0;
    int DiedCount = 0;
    std::vector<SongEvent> SongEvenst;

    bool operator==(const LogEventData&) const = default;
};
SAVE_RECORD_JSON(LogEventData, RegisterDate, FirstDay, playCount, customCount, SuccessCount, accountCount,
                 RequireAdCount, FailAdCount, SuccesADCount, DiedCount, SongEvenst)
