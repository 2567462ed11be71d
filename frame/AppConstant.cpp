/*
 * Answers questions about screen size, version and folders from the platform layer.
 */
#include "frame/AppConstant.h"

#include "platform/core/BuildInfo.h"

#include "platform/device/Device.h"
#include "platform/store/Paths.h"

int AppConstant::ScreenWidth() {
    // The static is filled on the first call and kept, so a screen size that changes later is not
    // picked up here.
    static const int width = platform::Screen().width;
    return width;
}

int AppConstant::ScreenHeight() {
    static const int height = platform::Screen().height;
    return height;
}

std::string AppConstant::Version() { return platform::BuildVersion(); }

std::string AppConstant::GetStreamingAsset() { return platform::ContentFolder().string(); }

std::string AppConstant::GetPersistentDataPath() { return platform::DataFolder().string(); }

std::string AppConstant::GetDataPath() { return std::string(platform::BuildSourceDir()) + "/assets"; }
