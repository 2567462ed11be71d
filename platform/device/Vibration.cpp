/*
 * Passes vibration requests to a replaceable bridge, or drops them when none is set. The recorder
 * is such a bridge: it appends each request with the current frame count to a list that can be
 * read and cleared.
 */
#include "platform/device/Vibration.h"

#include <utility>

#include "platform/core/Clock.h"

namespace platform {
namespace {

VibrationBridge& Installed() {
    static VibrationBridge bridge;
    return bridge;
}

std::vector<VibrationRecord>& Records() {
    static std::vector<VibrationRecord> records;
    return records;
}

}  // namespace

void SetVibrationBridge(VibrationBridge bridge) { Installed() = std::move(bridge); }

bool HasVibrationBridge() { return static_cast<bool>(Installed().vibrate); }

void Vibrate(int32_t ms) {
    if (Installed().vibrate) Installed().vibrate(ms);
}

// Without a bridge, or with one lacking this function, no device counts as excluded.
bool IsExcludedDevice() { return Installed().isExcludedDevice && Installed().isExcludedDevice(); }

void InstallVibrationRecorder() {
    Records().reserve(1024);
    SetVibrationBridge({[](int32_t ms) { Records().push_back({FrameCount(), ms}); }, [] { return false; }});
}

const std::vector<VibrationRecord>& RecordedVibrations() { return Records(); }

void ClearRecordedVibrations() { Records().clear(); }

}  // namespace platform
