#include "platform/audio/AudioSettings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/MusicPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsKeys.h"

namespace platform {
namespace {

const bool kKeyRegistered = RegisterSettingsKey("audio_offset_ms");

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

void ParseAudioConfig(std::string_view text, AudioSettings& settings) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (!kKeyRegistered || eq == std::string_view::npos || Trim(line.substr(0, eq)) != "audio_offset_ms") continue;
        const std::string_view value = Trim(line.substr(eq + 1));
        int ms = 0;
        const char* first = value.data();
        if (!value.empty() && value.front() == '+') ++first;
        const auto [ptr, ec] = std::from_chars(first, value.data() + value.size(), ms);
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
    std::ifstream in(file, std::ios::binary);
    if (!in) return settings;
    std::ostringstream text;
    text << in.rdbuf();
    ParseAudioConfig(text.str(), settings);
    return settings;
}

void ApplyAudioSettings(const AudioSettings& settings) {
    SetMusicOffsetMs(settings.offsetMs);
    if (settings.offsetMs != 0)
        Logf(LogLevel::Info, "audio", "song positions offset by {} ms", settings.offsetMs);
}

}  // namespace platform
