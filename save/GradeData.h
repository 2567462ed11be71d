#pragma once
// The rating prompt: whether it was closed or answered, and when it was last closed.

#include <cstdint>

#include "save/IData.h"
#include "save/JsonFields.h"

struct GradeData : IData {
    int grade = 0;              // 0 = never closed, 1 = closed without rating, 2 = rated
    int64_t lastCloseTime = 0;  // Unix seconds

    bool operator==(const GradeData&) const = default;
};
SAVE_RECORD_JSON(GradeData, grade, lastCloseTime)
