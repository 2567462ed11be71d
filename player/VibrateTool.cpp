/*
 * Caches the device's answer about its bridge on the first call; both public methods run Bridge()
 * before reading hasBridge_.
 */
#include "player/VibrateTool.h"

#include "platform/device/Vibration.h"

void VibrateTool::Bridge() {
    if (looked_) return;
    looked_ = true;
    hasBridge_ = platform::HasVibrationBridge();
}

void VibrateTool::StartVibrate() {
    Bridge();
    if (hasBridge_) platform::Vibrate(ms);
}

bool VibrateTool::IsExcludedDevice() {
    Bridge();
    return hasBridge_ && platform::IsExcludedDevice();
}
