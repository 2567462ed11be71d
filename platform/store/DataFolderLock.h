#pragma once
// One game per data folder: two processes writing the same saves would overwrite each
// other's progress, so the running game holds a lock on its folder.

#include <filesystem>
#include <string>

namespace platform {

// Locks `folder` for this process ("cadence.lock" inside it). Taking the folder this process
// already holds again succeeds; taking another one releases the first. False, with a message
// saying so, when another process holds it.
bool LockDataFolder(const std::filesystem::path& folder, std::string* error);
// Releases the lock (the system also releases it when the process ends).
void UnlockDataFolder();

}  // namespace platform
