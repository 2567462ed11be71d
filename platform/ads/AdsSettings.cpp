/*
 * Turns the ads_fault setting into an AdsSettings value. ReadAdsSettings starts from the defaults,
 * loads the text and lets ParseAdsConfig overwrite what valid lines name, so a missing file or bad
 * value still yields usable settings.
 */
#include "platform/ads/AdsSettings.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SettingsFile.h"
#include "platform/core/SettingsKeys.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "ads";
// The initialiser makes the call during static initialisation; the bool itself is not read here.
const bool kKeyRegistered = RegisterSettingsKey("ads_fault");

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
    // Matches against AdsFaultName, so each spelling lives in one place, and case counts: "Load"
    // gives nothing. A new fault must join this list too, or its text is not recognised.
    for (AdsFault f : {AdsFault::None, AdsFault::Load, AdsFault::Show, AdsFault::CloseEarly}) {
        if (text == AdsFaultName(f)) return f;
    }
    return std::nullopt;
}

void ParseAdsConfig(std::string_view text, AdsSettings& settings) {
    for (const SettingsLine& line : SplitSettings(text)) {
        if (line.key != "ads_fault") continue;
        const std::string_view value = line.value;
        if (const auto fault = ParseAdsFault(value)) {
            // The loop goes on, so a later valid line wins: load, then show, ends as show.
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
    std::string text;
    if (!ReadSettingsText(file, text)) return settings;
    ParseAdsConfig(text, settings);
    if (settings.fault != AdsFault::None) {
        Logf(LogLevel::Warning, kTag, "ads_fault = {}: the stand-in ads service fails on purpose",
             AdsFaultName(settings.fault));
    }
    return settings;
}

}  // namespace platform
