/*
 * Sorts the device into a memory class at boot and derives the target frame rate from it.
 * AppConstSet applies the platform switches and calls QuilatySet, which stores the class in the
 * static memorySize for later code to read.
 */
#include "frame/AppSet.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "player/VibrateTool.h"

std::string_view MemorySizeName(MemorySize size) {
    switch (size) {
        case MemorySize::None:
            return "None";
        case MemorySize::LessOne:
            return "LessOne";
        case MemorySize::LessThree:
            return "LessThree";
        case MemorySize::MoreThree:
            return "MoreThree";
    }
    return "None";
}

// The bounds are tested from the top down and the first one reached wins: 3073 MB gives MoreThree,
// 3072 gives LessThree, and 1024 or less, zero included, gives LessOne. None is never returned.
MemorySize AppSet::ClassFor(int memoryMb) {
    if (memoryMb >= 3073) return MemorySize::MoreThree;
    if (memoryMb >= 1025) return MemorySize::LessThree;
    return MemorySize::LessOne;
}

int AppSet::FrameRateFor(MemorySize size) {
    switch (size) {
        case MemorySize::MoreThree:
            return 60;
        case MemorySize::LessThree:
            return 45;
        default:
            return 30;
    }
}

void AppSet::AppConstSet() {
    platform::SetRunInBackground(true);
    platform::SetSleepTimeout(-1);
    platform::SetMultiTouchEnabled(false);
    QuilatySet();
    // Only the Android vibration bridge can exclude a device; without one none is.
    IsExcludedDevice = VibrateTool::Instance()->IsExcludedDevice();
}

void AppSet::QuilatySet() {
    memorySize = ClassFor(platform::SystemMemoryMb());
    platform::SetTargetFrameRate(FrameRateFor(memorySize));
    platform::LogWarning("boot", std::string(" 设备名  ： ") + platform::DeviceName() + " 内存 " +
                                     std::string(MemorySizeName(memorySize)));
}
