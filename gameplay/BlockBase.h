#pragma once
// What ordinary blocks and long-block pieces share: the chart entry they stand for, their
// speed, the place they were put on, and the material swap that shows a block is near.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gameplay/EntityBase.h"

namespace platform {
struct Material;
class MeshRenderer;
}  // namespace platform

enum class BlockColorPos : int32_t { None = 0, FirstColor = 1, EndColor = 2 };

class BlockBase : public EntityBase {
  public:
    float length = 0.0f;       // chart units of the entry; 0 for long-block pieces
    float moveSpeed = 0.0f;    // units per second along -z, fixed at spawn
    float beatSeconds = 0.0f;  // song time at which it meets the hit line
    float StartPos = 0.0f;     // lane x it was placed on (the next placement starts here)
    float StartPosY = 0.0f;    // height it was placed at
    BlockColorPos blockColorPos = BlockColorPos::None;

    std::string meshName;      // normal material
    std::string showMeshName;  // near-look material

    // One material object per name, shared by every block that uses it.
    static std::unordered_map<std::string, std::shared_ptr<platform::Material>>& materialDic();

    // Clears isMiss, stores the entry's facts and puts the normal material back. The caller
    // places the block afterwards.
    void Init(float Length, float speed, int index, float x, float y);
    // Finds the renderer's material and its near-look twin in materialDic (adding them once).
    // The first Init does it; warming a pool does it ahead of play.
    void SetUpMaterial();
    // Switches to the near-look material.
    void ShowEffect();
    void SetObjState(bool state);

    // The near-look material for a renderer's material name: "<base><L> (Instance)" with L
    // one of D, E, F gives "Materials/<base>a", "b", "c"; any other letter "Materials/<base>".
    static std::string GetMaterialName(std::string_view name);

  private:
    platform::MeshRenderer* Renderer() const;

    bool materialReady_ = false;
    // The dictionary's entries for this block's two names, looked up once.
    std::shared_ptr<platform::Material> normalMaterial_;
    std::shared_ptr<platform::Material> showMaterial_;
};
