#pragma once
// Device-dependent choices made at boot: the memory class and its frame rate.

#include <cstdint>
#include <string_view>

enum class MemorySize : int32_t { None = 0, LessOne = 1, LessThree = 2, MoreThree = 3 };

std::string_view MemorySizeName(MemorySize size);

class AppSet {
  public:
    inline static MemorySize memorySize = MemorySize::None;
    inline static bool IsExcludedDevice = false;

    static void AppConstSet();
    static void QuilatySet();
    // The memory class and target frame rate of a device with this much memory.
    static MemorySize ClassFor(int memoryMb);
    static int FrameRateFor(MemorySize size);
};
