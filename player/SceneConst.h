#pragma once
// Track geometry and camera constants shared by the run.

#include <glm/glm.hpp>

struct SceneConst {
    static constexpr float leftPosX = 23.2f;   // left limit of the weapon
    static constexpr float rightPosX = 26.8f;  // right limit
    static constexpr glm::vec3 CameraPos3{25.0f, 4.0f, 0.5f};
    static constexpr glm::vec3 CameraRot3{10.0f, 0.0f, 0.0f};
    static constexpr float FileView3 = 90.0f;
    // The judgement line in a run; PanDingXianZ is 0 until the run screen sets it.
    static constexpr float RunPanDingXianZ = 4.6f;

    // Depth of the judgement line, where a block is at its beat time.
    static float PanDingXianZ() { return _xianZ; }
    static void SetPanDingXianZ(float z) { _xianZ = z; }

  private:
    inline static float _xianZ = 0.0f;
};
