#pragma once
// The audio settings of `cadence.cfg` in the data folder (key = value lines, `#` comments;
// the network settings share the file and their keys are ignored here):
//
//   audio_offset_ms = 0   how much later the sound reaches the ear than the device reports
//                         (a Bluetooth headset: about 150); song positions are taken back by
//                         it, so blocks meet their beats as heard. Clamped to ±300. The
//                         player's own calibration (Settings, Audio timing) replaces it.

#include <filesystem>
#include <string_view>

namespace platform {

struct AudioSettings {
    int offsetMs = 0;
};

constexpr int kMaxAudioOffsetMs = 300;

void ParseAudioConfig(std::string_view text, AudioSettings& settings);
// The defaults when the file is missing.
AudioSettings ReadAudioSettings(const std::filesystem::path& file);
// Applies to the song player.
void ApplyAudioSettings(const AudioSettings& settings);

}  // namespace platform
