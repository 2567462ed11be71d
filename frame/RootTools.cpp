#include "frame/RootTools.h"

#include "frame/AppLayers.h"
#include "frame/CommonComs.h"
#include "platform/scene/Node.h"

platform::Node* RootTools::CreatCanvasChildRoot(const std::string& _rootName) {
    platform::Node* root = CommonComs::CanvasRoot->AddChild(_rootName);
    root->SetLocalPosition(glm::vec3(0.0f));
    root->SetLayer(AppLayers::UI);
    return root;
}

namespace {

platform::Node* CreateEffectRoot(const char* name) {
    platform::Node* root = CommonComs::MainObj->AddChild(name);
    root->SetLocalPosition(glm::vec3(0.0f));
    root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return root;
}

}  // namespace

platform::Node* RootTools::Create3DEffectRoot() {
    CommonComs::EffectRoot3D = CreateEffectRoot("EffectRoot3D");
    return CommonComs::EffectRoot3D;
}

platform::Node* RootTools::Create2DEffectRoot() {
    CommonComs::EffectRoot2D = CreateEffectRoot("EffectRoot2D");
    return CommonComs::EffectRoot2D;
}
