#pragma once
// Owner of the sound and vibration switches.

#include <string_view>

#include "save/AppSetData.h"
#include "save/DataCtrl.h"

class AppSetDataCtrl : public DataCtrl<AppSetDataCtrl, AppSetData> {
  public:
    static constexpr std::string_view FileName = "/json/appSetData.json";

    int Sound() { return data().Sound; }
    int Vibration() { return data().Vibration; }
    bool canSound() { return data().Sound == 0; }
    bool canVibration() { return data().Vibration == 0; }

    // Stores the values that differ and, when anything changed, writes at once.
    void SetSoundAndVibration(int sound, int virbration, bool Log = false);
};
