#include "platform/ads/AdsSettings.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SettingsKeys.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "ads";
const bool kKeyRegistered = RegisterSettingsKey("ads_fault");

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view AdsFaultName(AdsFault fault) {
    switch (fault) {
        case AdsFault::None:
            return "none";
        case AdsFault::Load:
            return "load";
        case AdsFault::Show:
            return "show";
        case AdsFault::CloseEarly:
            return "close_early";
    }
    return "none";
}

std::optional<AdsFault> ParseAdsFault(std::string_view text) {
    for (AdsFault f : {AdsFault::None, AdsFault::Load, AdsFault::Show, AdsFault::CloseEarly}) {
        if (text == AdsFaultName(f)) return f;
    }
    return std::nullopt;
}

void ParseAdsConfig(std::string_view text, AdsSettings& settings) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != "ads_fault") continue;
        const std::string_view value = Trim(line.substr(eq + 1));
        if (const auto fault = ParseAdsFault(value)) {
            settings.fault = *fault;
        } else {
            Logf(LogLevel::Warning, kTag,
                 "ads_fault '{}' is not one of none, load, show, close_early; kept at {}", value,
                 AdsFaultName(settings.fault));
        }
    }
}

AdsSettings ReadAdsSettings(const std::filesystem::path& file) {
    AdsSettings settings;
    std::ifstream in(file, std::ios::binary);
    if (!in) return settings;
    std::ostringstream text;
    text << in.rdbuf();
    ParseAdsConfig(text.str(), settings);
    if (settings.fault != AdsFault::None) {
        Logf(LogLevel::Warning, kTag, "ads_fault = {}: the stand-in ads service fails on purpose",
             AdsFaultName(settings.fault));
    }
    return settings;
}

}  // namespace platform
