#pragma once
// The device's vibration bridge. The desktop has none; the headless backend installs a
// recorder so tests can see what was asked for.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

struct VibrationBridge {
    std::function<void(int32_t ms)> vibrate;  // one vibration of that length
    std::function<bool()> isExcludedDevice;   // the vendor's list of devices without ads
};

// Installs the bridge (the backend does, at start); an empty one removes it.
void SetVibrationBridge(VibrationBridge bridge);
bool HasVibrationBridge();
void Vibrate(int32_t ms);
bool IsExcludedDevice();

// A bridge that records each request, for the headless backend and tests.
struct VibrationRecord {
    uint64_t frame = 0;  // the frame clock's count when it was asked for
    int32_t ms = 0;
};
void InstallVibrationRecorder();
const std::vector<VibrationRecord>& RecordedVibrations();
void ClearRecordedVibrations();

}  // namespace platform
