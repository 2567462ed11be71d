#pragma once
// Owner of the local play statistics record.

#include <string_view>

#include "save/DataCtrl.h"
#include "save/LogEventData.h"

class LogEventDataCtrl : public DataCtrl<LogEventDataCtrl, LogEventData> {
  public:
    static constexpr std::string_view FileName = "/json/LogEvent.json";

    // A plain accessor over the loaded record, not an override of data().
    LogEventData& Data() { return data(); }  // NOLINT(bugprone-virtual-near-miss)
};
