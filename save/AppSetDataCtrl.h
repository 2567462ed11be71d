#pragma once
// Owner of the sound and vibration switches, the volumes and the timing offsets. Each setter
// stores what differs and writes once when anything changed; out-of-range values (a
// hand-edited file, a wild calibration) are clamped and logged.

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

    static constexpr int kMaxOffsetMs = 300;

    // Stores the values that differ and, when anything changed, writes at once.
    void SetSoundAndVibration(int sound, int virbration, bool Log = false);

    // 0 to 100.
    int MusicVolume();
    int EffectsVolume();
    void SetVolumes(int music, int effects);
    // Plays at these volumes without storing them (a slider being dragged).
    void PreviewVolumes(int music, int effects);
    // What the song and the menu music play at (0 with the sound switched off), 0 to 1.
    float MusicGain();
    float EffectsGain();

    bool AudioCalibrated() { return data().AudioCalibrated != 0; }
    int AudioOffsetMs();
    int VisualOffsetMs();
    // A calibration's result: stored, and the song clock follows it from the next frame.
    void SetAudioOffset(int ms);
    void SetVisualOffset(int ms);
    // Gives the audio the stored volumes and, once calibrated, the audio offset.
    void ApplyAudio();
    // The volumes to the sources playing now (after a switch or a slider).
    void ApplyVolumes();
};
