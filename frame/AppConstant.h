#pragma once
// Screen geometry, the reference resolution and the folder paths.

#include <string>

#include "glm/vec2.hpp"

class AppConstant {
  public:
    static constexpr float ResolutionWidth = 720.0f;
    static constexpr float ResolutionHeight = 1560.0f;

    // The device screen in pixels, read when first asked for.
    static int ScreenWidth();
    static int ScreenHeight();
    // The canvas rectangle, written at boot.
    inline static float CanvasWidth = ResolutionWidth;
    inline static float CanvasHeight = ResolutionHeight;
    static std::string Version();

    static glm::vec2 CenterPoint() { return {CanvasWidth * 0.5f, CanvasHeight * 0.5f}; }
    static float RealWidthScale() { return CanvasWidth / ResolutionWidth; }
    static float RealHeightScale() { return CanvasHeight / ResolutionHeight; }

    static std::string GetStreamingAsset();
    static std::string StreamingAsset() { return GetStreamingAsset() + "/"; }
    static std::string GetPersistentDataPath();
    static std::string PersistentDataPath() { return "file://" + GetPersistentDataPath() + "/"; }
    static std::string GetDataPath();
    static std::string DataPath() { return "file://" + GetDataPath() + "/"; }
};
