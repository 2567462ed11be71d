#pragma once
// The sound and vibration switches (0 = on, anything else = off), the music and effects
// volumes (0 to 100 %) and the timing the player tuned: the audio offset (how much later the
// sound reaches the ear than the device says; 0 and uncalibrated until the player taps it in,
// when the data folder's audio_offset_ms holds) and the visual offset (blocks drawn this many
// ms ahead of the song).

#include "save/IData.h"
#include "save/JsonFields.h"

struct AppSetData : IData {
    int Sound = 0;
    int Vibration = 0;
    int MusicVolume = 100;
    int EffectsVolume = 100;
    int AudioCalibrated = 0;  // 1 once the player has tapped the audio offset in
    int AudioOffset = 0;
    int VisualOffset = 0;

    bool operator==(const AppSetData&) const = default;
};
SAVE_RECORD_JSON(AppSetData, Sound, Vibration, MusicVolume, EffectsVolume, AudioCalibrated, AudioOffset,
                 VisualOffset)
