/*
 * Compares both switches with the record and writes when dataChange is set, even if an earlier
 * unsaved change set it.
 */
#include "save/AppSetDataCtrl.h"

void AppSetDataCtrl::SetSoundAndVibration(int sound, int virbration, bool /*Log*/) {
    AppSetData& record = data();
    if (record.Sound != sound) {
        record.Sound = sound;
        dataChange = true;
    }
    if (record.Vibration != virbration) {
        record.Vibration = virbration;
        dataChange = true;
    }
    if (dataChange) WriteData();
}
