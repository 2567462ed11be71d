/*
 * Builds scene nodes under shared parents held in CommonComs, so CanvasRoot must be set before a
 * canvas child is made and MainObj before an effect root. The effect roots are also published back
 * into CommonComs for other code to reach.
 */
#include "frame/RootTools.h"

#include "frame/AppConstant.h"
#include "frame/AppLayers.h"
#include "frame/AtlasMgr.h"
#include "frame/CommonComs.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

platform::Node* RootTools::CreatCanvasChildRoot(const std::string& _rootName) {
    platform::Node* root = CommonComs::CanvasRoot->AddChild(_rootName);
    root->SetLocalPosition(glm::vec3(0.0f));
    root->SetLayer(AppLayers::UI);
    return root;
}

platform::Image* RootTools::CreateImage(platform::Node* _parent) {
    platform::Node* node = _parent->AddChild("Image");
    node->SetLocalPosition(glm::vec3(0.0f));
    // The layer follows the parent, whereas a canvas child root is always put on the UI layer.
    node->SetLayer(_parent->Layer());
    auto* rect = node->AddComponent<platform::RectTransform>();
    rect->SetSize({AppConstant::CanvasWidth, AppConstant::CanvasHeight});
    auto* image = node->AddComponent<platform::Image>();
    image->sprite = AtlasMgr::GetCommonSprite("zhezhao");
    image->maskable = false;
    image->SetEnabled(false);
    return image;
}

namespace {

platform::Node* CreateEffectRoot(const char* name) {
    platform::Node* root = CommonComs::MainObj->AddChild(name);
    root->SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    root->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return root;
}

}  // namespace

platform::Node* RootTools::Create3DEffectRoot() {
    // A second call adds another node and repoints the shared pointer; the earlier node is not
    // removed here.
    CommonComs::EffectRoot3D = CreateEffectRoot("EffectRoot3D");
    return CommonComs::EffectRoot3D;
}

platform::Node* RootTools::Create2DEffectRoot() {
    CommonComs::EffectRoot2D = CreateEffectRoot("EffectRoot2D");
    return CommonComs::EffectRoot2D;
}
