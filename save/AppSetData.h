#pragma once
// The sound and vibration switches: 0 = on, anything else = off.

#include "save/IData.h"
#include "save/JsonFields.h"

struct AppSetData : IData {
    int Sound = 0;
    int Vibration = 0;

    bool operator==(const AppSetData&) const = default;
};
SAVE_RECORD_JSON(AppSetData, Sound, Vibration)
