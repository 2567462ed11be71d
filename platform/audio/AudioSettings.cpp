/*
 * Reads the audio offset from a settings text and hands it to the music player. ReadAudioSettings
 * loads the file, ParseAudioConfig picks out its one key, and ApplyAudioSettings passes the result
 * on. Bad input is logged and never stops the start-up.
 */
#include "platform/audio/AudioSettings.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsFile.h"
#include "platform/core/SettingsKeys.h"

namespace platform {
namespace {

const bool kKeyRegistered = RegisterSettingsKey("audio_offset_ms");

}  // namespace

void ParseAudioConfig(std::string_view text, AudioSettings& settings) {
    // Other keys are skipped silently. If the key is repeated, the last valid line wins.
    for (const SettingsLine& line : SplitSettings(text)) {
        if (!kKeyRegistered || line.key != "audio_offset_ms") continue;
        const std::string_view value = line.value;
        int ms = 0;
        const char* first = value.data();
        // std::from_chars does not accept a leading plus, so it is stepped over: +15 reads as 15.
        if (!value.empty() && value.front() == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, value.data() + value.size(), ms);
        // The whole value must be consumed: 12.5 stops at the dot and is refused, as are an empty
        // value and one too large for int.
        if (ec != std::errc() || ptr != value.data() + value.size()) {
            Logf(LogLevel::Warning, "audio", "audio_offset_ms '{}' is not a whole number, kept at {}", value,
                 settings.offsetMs);
            continue;
        }
        if (std::abs(ms) > kMaxAudioOffsetMs) {
            Logf(LogLevel::Warning, "audio", "audio_offset_ms {} is beyond ±{}, clamped", ms,
                 kMaxAudioOffsetMs);
            ms = std::clamp(ms, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
        }
        settings.offsetMs = ms;
    }
}

AudioSettings ReadAudioSettings(const std::filesystem::path& file) {
    AudioSettings settings;
    // An unreadable file leaves the defaults.
    if (std::string text; ReadSettingsText(file, text)) ParseAudioConfig(text, settings);
    return settings;
}

void ApplyAudioSettings(const AudioSettings& settings) {
    // Set even when zero, so that reopening clears an earlier offset.
    SetMusicOffsetMs(settings.offsetMs);
    if (settings.offsetMs != 0)
        Logf(LogLevel::Info, "audio", "song positions offset by {} ms", settings.offsetMs);
}

}  // namespace platform
