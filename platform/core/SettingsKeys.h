#pragma once
// The keys of the settings file (cadence.cfg), which several modules read: each module
// registers its keys, so that a check of the file knows a typo from another module's key.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Returns true, so that a module can register from a static initialiser.
bool RegisterSettingsKey(std::string_view key);
bool IsSettingsKey(std::string_view key);
// Every registered key, sorted.
std::vector<std::string> SettingsKeys();

}  // namespace platform
