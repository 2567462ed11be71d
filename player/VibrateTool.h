#pragma once
// Short vibrations on hits and misses, through the device's vibration bridge.

#include <cstdint>

#include "frame/Singleton.h"

class VibrateTool : public Utils::Singleton<VibrateTool> {
  public:
    int32_t ms = 30;  // length of one vibration

    // Asks the device for one vibration of `ms`; nothing where the device has no bridge.
    void StartVibrate();
    // Whether the device is on the excluded list (such devices never start the ads service).
    bool IsExcludedDevice();

  private:
    // The bridge is looked up once, on first use.
    bool looked_ = false;
    bool hasBridge_ = false;
    void Bridge();
};
