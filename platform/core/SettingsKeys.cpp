/*
 * Holds the known key names in one sorted set, where registering a name twice changes nothing.
 */
#include "platform/core/SettingsKeys.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {

// Created on the first call, so static initialisers elsewhere can register keys in any order.
std::set<std::string, std::less<>>& Keys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

}  // namespace

bool RegisterSettingsKey(std::string_view key) {
    Keys().emplace(key);
    return true;
}

bool IsSettingsKey(std::string_view key) { return Keys().find(key) != Keys().end(); }

std::vector<std::string> SettingsKeys() { return {Keys().begin(), Keys().end()}; }

}  // namespace platform
