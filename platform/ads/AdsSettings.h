#pragma once
// The stand-in ads service's settings in `cadence.cfg` of the data folder (key = value
// lines, `#` comments; other keys belong to other services and are ignored here):
//
//   ads_fault = none         every ad loads and shows
//   ads_fault = load         every load fails ("no fill")
//   ads_fault = show         ads load, but showing one fails
//   ads_fault = close_early  full-screen ads open and close by themselves before the end,
//                            so a rewarded one never pays

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

enum class AdsFault { None, Load, Show, CloseEarly };

std::string_view AdsFaultName(AdsFault fault);
// "none", "load", "show", "close_early"; nothing for any other text.
std::optional<AdsFault> ParseAdsFault(std::string_view text);

struct AdsSettings {
    AdsFault fault = AdsFault::None;
};

// Applies the ads keys of one config text; an unknown fault is logged and leaves the value.
void ParseAdsConfig(std::string_view text, AdsSettings& settings);
// The defaults when the file is missing or unreadable.
AdsSettings ReadAdsSettings(const std::filesystem::path& file);

}  // namespace platform
