/*
 * Applies the player's sound, vibration, volume and offset settings to the record and to the audio
 * playing now. Setters bring volumes and offsets into range, compare them with the record, and
 * mark and write it only on a difference. Volumes then reach the sources through ApplyVolumes and
 * PreviewVolumes, which read the sound switch from the record, so the record has to be updated
 * first.
 */
#include "save/AppSetDataCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "frame/CommonComs.h"
#include "music/NativeAudioMgr.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kTag = "settings";

// An in-range value passes silently; 130 with limits 0 and 100 is logged and comes back as 100.
int Clamped(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi) return value;
    const int kept = std::clamp(value, lo, hi);
    platform::Logf(platform::LogLevel::Warning, kTag, "{} {} is outside {} to {}, clamped to {}", what, value,
                   lo, hi, kept);
    return kept;
}

int Offset(int ms, const char* what) {
    return Clamped(ms, -AppSetDataCtrl::kMaxOffsetMs, AppSetDataCtrl::kMaxOffsetMs, what);
}

}  // namespace

void AppSetDataCtrl::SetSoundAndVibration(int sound, int virbration, bool /*Log*/) {
    AppSetData& record = data();
    const bool soundChanged = record.Sound != sound;
    if (soundChanged) {
        record.Sound = sound;
        dataChange = true;
    }
    if (record.Vibration != virbration) {
        record.Vibration = virbration;
        dataChange = true;
    }
    // The flag is shared with the base class, so a change marked earlier but not yet written goes
    // out here too, even if neither switch differs.
    if (dataChange) WriteData();
    if (soundChanged) ApplyVolumes();
}

// Clamps on every read because the record can still hold an out-of-range number loaded from the
// file.
int AppSetDataCtrl::MusicVolume() { return std::clamp(data().MusicVolume, 0, 100); }

int AppSetDataCtrl::EffectsVolume() { return std::clamp(data().EffectsVolume, 0, 100); }

void AppSetDataCtrl::SetVolumes(int music, int effects) {
    music = Clamped(music, 0, 100, "music volume");
    effects = Clamped(effects, 0, 100, "effects volume");
    AppSetData& record = data();
    if (record.MusicVolume != music || record.EffectsVolume != effects) {
        record.MusicVolume = music;
        record.EffectsVolume = effects;
        dataChange = true;
        WriteData();
    }
    // Runs even when nothing was stored, since a preview may have left the sources at other
    // volumes.
    ApplyVolumes();
}

float AppSetDataCtrl::MusicGain() { return canSound() ? static_cast<float>(MusicVolume()) / 100.0f : 0.0f; }

float AppSetDataCtrl::EffectsGain() {
    return canSound() ? static_cast<float>(EffectsVolume()) / 100.0f : 0.0f;
}

int AppSetDataCtrl::AudioOffsetMs() { return std::clamp(data().AudioOffset, -kMaxOffsetMs, kMaxOffsetMs); }

int AppSetDataCtrl::VisualOffsetMs() { return std::clamp(data().VisualOffset, -kMaxOffsetMs, kMaxOffsetMs); }

void AppSetDataCtrl::SetAudioOffset(int ms) {
    ms = Offset(ms, "audio offset");
    AppSetData& record = data();
    // A first calibration of 0 ms equals the default offset, so the flag is tested too; without
    // that it would stay uncalibrated and ApplyAudio would skip the offset.
    if (record.AudioOffset != ms || record.AudioCalibrated == 0) {
        record.AudioOffset = ms;
        record.AudioCalibrated = 1;
        dataChange = true;
        WriteData();
    }
    platform::SetMusicOffsetMs(ms);
    platform::Logf(platform::LogLevel::Info, kTag, "audio offset {} ms", ms);
}

void AppSetDataCtrl::SetVisualOffset(int ms) {
    ms = Offset(ms, "visual offset");
    AppSetData& record = data();
    if (record.VisualOffset == ms) return;
    record.VisualOffset = ms;
    dataChange = true;
    WriteData();
}

void AppSetDataCtrl::ApplyAudio() {
    AppSetData& record = data();
    // A hand-edited file is told once, at the start, and played clamped.
    Offset(record.AudioOffset, "stored audio offset");
    // The results of these checks are dropped: they only log, and the record keeps its numbers.
    Offset(record.VisualOffset, "stored visual offset");
    Clamped(record.MusicVolume, 0, 100, "stored music volume");
    Clamped(record.EffectsVolume, 0, 100, "stored effects volume");
    if (AudioCalibrated()) platform::SetMusicOffsetMs(AudioOffsetMs());
    ApplyVolumes();
}

void AppSetDataCtrl::ApplyVolumes() { PreviewVolumes(MusicVolume(), EffectsVolume()); }

void AppSetDataCtrl::PreviewVolumes(int music, int effects) {
    // Switched off, this factor makes both gains 0 whatever the volumes; switched on, a volume of
    // 40 gives 0.4.
    const float on = canSound() ? 1.0f : 0.0f;
    const float musicGain = on * static_cast<float>(std::clamp(music, 0, 100)) / 100.0f;
    if (CommonComs::AudioSour) CommonComs::AudioSour->SetVolume(musicGain);
    if (CommonComs::AudioShot)
        CommonComs::AudioShot->SetVolume(on * static_cast<float>(std::clamp(effects, 0, 100)) / 100.0f);
    // This player follows the music volume, not the effects volume, and is reached only if its
    // instance already exists.
    if (NativeAudioMgr::HasInstance()) NativeAudioMgr::Instance()->ApplyVolume(musicGain);
}
