/*
 * Keeps song stars and two key counters directly in the key-value store, with no copy in memory. A
 * song's stars share one text, one part per mode joined by underscores, which is split, changed in
 * one place and joined again. The counters are clamped on reading as well as on changing.
 */
#include "save/DataManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

constexpr std::string_view kTag = "save";
constexpr int kMaxKeys = 3;

std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find('_', start);
        // For the last part end is npos, and substr cuts the huge count to what remains: "2_0_3"
        // gives three parts, empty text one empty part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// The whole text must be a number that fits an int; "12x", an empty part or an overflow reads as
// 0.
int ToInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) text += '_';
        text += parts[i];
    }
    return text;
}

int AddClamped(std::string_view key, int num) {
    auto& prefs = platform::Prefs();
    // The sum is formed in 64 bits before clamping, so a large num can't overflow an int: 2 plus 5
    // stores 3, and 1 minus 4 stores 0.
    int64_t value = std::clamp<int64_t>(prefs.GetInt(key, 0) + static_cast<int64_t>(num), 0, kMaxKeys);
    prefs.SetInt(key, value);
    return static_cast<int>(value);
}

int ReadClamped(std::string_view key) {
    return static_cast<int>(std::clamp<int64_t>(platform::Prefs().GetInt(key, 0), 0, kMaxKeys));
}

}  // namespace

int DataManager::getSongStar(int songId, int gameModel) {
    std::string key = SongStarKey(songId);
    auto& prefs = platform::Prefs();
    if (!prefs.HasKey(key)) return 0;
    std::vector<std::string> parts = SplitParts(prefs.GetString(key));
    if (parts.size() < 3 || gameModel < 1 || gameModel > 3) return 0;
    return ToInt(parts[static_cast<size_t>(gameModel - 1)]);
}

void DataManager::setSongStar(int songId, int star, int gameModel) {
    if (gameModel < 1 || gameModel > 3) {
        platform::Logf(platform::LogLevel::Error, kTag, "setSongStar: no mode {}", gameModel);
        return;
    }
    std::string key = SongStarKey(songId);
    auto& prefs = platform::Prefs();
    std::vector<std::string> parts = {"0", "0", "0"};
    if (prefs.HasKey(key)) {
        parts = SplitParts(prefs.GetString(key));
        // A stored text with fewer than three parts is left as it is; parts beyond the third
        // survive the rewrite.
        if (parts.size() < 3) return;
    }
    // With "1_0_2" stored, mode 2 and star 3 give "1_3_2".
    parts[static_cast<size_t>(gameModel - 1)] = std::to_string(star);
    std::string text = JoinParts(parts);
    prefs.SetString(key, text);
    platform::Logf(platform::LogLevel::Info, kTag, "DataManager.setSongStar  {} {} {} {}", songId, star,
                   gameModel, text);
}

int DataManager::getHasKeys() { return ReadClamped("getKeys"); }

void DataManager::addHasKeys(int num) {
    // Each store write commits on its own, which is the flush.
    int value = AddClamped("getKeys", num);
    platform::Logf(platform::LogLevel::Info, kTag, "getKeys {}", value);
}

int DataManager::GetChestKey() { return ReadClamped("chestKey"); }

void DataManager::AddChestKey(int num) { AddClamped("chestKey", num); }
