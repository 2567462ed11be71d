#pragma once
// Owner of the rating prompt record.

#include <string_view>

#include "frame/TimeTool.h"
#include "save/DataCtrl.h"
#include "save/GradeData.h"

class GradeDataCtrl : public DataCtrl<GradeDataCtrl, GradeData> {
  public:
    static constexpr std::string_view FileName = "/json/grade.json";

    // The player dismissed the prompt; the prompt's screen writes the record.
    void Close() {
        data().grade = 1;
        data().lastCloseTime = Utils::Time::TimeTool::ToTimestamp();
        dataChange = true;
    }
};
