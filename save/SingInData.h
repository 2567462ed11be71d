#pragma once
// The daily sign-in: the day of the seven-day cycle claimed last, and when.

#include <cstdint>

#include "save/IData.h"
#include "save/JsonFields.h"

struct SingInData : IData {
    int day = 7;                 // 7: the next claim is day 1
    int64_t lastSingInTime = 0;  // Unix seconds of the last claim

    bool operator==(const SingInData&) const = default;
};
SAVE_RECORD_JSON(SingInData, day, lastSingInTime)
