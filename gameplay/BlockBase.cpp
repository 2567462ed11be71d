/*
 * Switches a block between its normal and near look by pointing its renderer at shared materials.
 * The first SetUpMaterial that finds a renderer looks both up and keeps them in the block.
 * ShowEffect then sets the second, and the next Init puts the first back, so a reused block starts
 * with its normal look.
 */
#include "gameplay/BlockBase.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/MeshRenderer.h"

namespace {

// "BT_Target_006D (Instance)" → "BT_Target_006D".
std::string WithoutSuffix(std::string_view name) {
    const size_t p = name.rfind('(');
    std::string_view base = p == std::string_view::npos ? name : name.substr(0, p);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    return std::string(base);
}

}  // namespace

std::unordered_map<std::string, std::shared_ptr<platform::Material>>& BlockBase::materialDic() {
    static std::unordered_map<std::string, std::shared_ptr<platform::Material>> dic;
    return dic;
}

std::string BlockBase::GetMaterialName(std::string_view name) {
    size_t p = name.rfind('(');
    // A name without the instance suffix reads as if it had one.
    if (p == std::string_view::npos) p = name.size() + 1;
    // Guards p - 2, which would wrap around because size_t is unsigned.
    if (p < 2) return "Materials/" + std::string(name);
    // Steps back over the space before the bracket. In "BT_Target_006D (Instance)" the bracket is
    // at 15, so the letter is the D at 13 and the result is "Materials/BT_Target_006a".
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[p - 2])));
    std::string base = "Materials/" + std::string(name.substr(0, p - 2));
    switch (letter) {
        case 'D':
            return base + "a";
        case 'E':
            return base + "b";
        case 'F':
            return base + "c";
        default:
            return base;
    }
}

platform::MeshRenderer* BlockBase::Renderer() const {
    const platform::Node* node = _GamObj.Get();
    return node ? node->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
}

void BlockBase::Init(float Length, float speed, int index, float x, float y) {
    isMiss = false;
    length = Length;
    moveSpeed = speed;
    SetIndex(index);
    StartPos = x;
    StartPosY = y;

    SetUpMaterial();
    platform::MeshRenderer* renderer = Renderer();
    if (!renderer || !normalMaterial_) return;
    renderer->SetSharedMaterial(normalMaterial_);
}

void BlockBase::SetUpMaterial() {
    if (materialReady_) return;
    platform::MeshRenderer* renderer = Renderer();
    if (!renderer) return;
    // Set only once a renderer is found, so a block without one tries again on the next call.
    materialReady_ = true;
    auto& dic = materialDic();
    const std::string name = renderer->MaterialName();
    meshName = WithoutSuffix(name);
    auto normal = dic.find(meshName);
    if (normal == dic.end()) normal = dic.emplace(meshName, renderer->material).first;
    normalMaterial_ = normal->second;
    showMeshName = GetMaterialName(name);
    auto show = dic.find(showMeshName);
    // The result is stored even when it is null, so each name is loaded once; ShowEffect checks
    // for null.
    if (show == dic.end()) show = dic.emplace(showMeshName, platform::LoadMaterial(showMeshName)).first;
    showMaterial_ = show->second;
}

void BlockBase::ShowEffect() {
    // Without a near-look material the block keeps its normal look.
    if (!showMaterial_) return;
    if (platform::MeshRenderer* renderer = Renderer()) renderer->SetSharedMaterial(showMaterial_);
}

void BlockBase::SetObjState(bool state) {
    if (platform::Node* node = _GamObj.Get()) node->SetActive(state);
}
