#include "ui/UIRoots.h"

#include "frame/AppLayers.h"
#include "frame/CommonComs.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"

namespace UIRoots {

platform::Image* TipsImage() { return CommonComs::TipsImage; }

// Before boot has looked the layers up, the engine's own numbers stand in.
int UILayer() { return AppLayers::UI != AppLayers::HideUI ? AppLayers::UI : platform::kLayerUI; }
int HideUILayer() { return AppLayers::UI != AppLayers::HideUI ? AppLayers::HideUI : platform::kLayerHideUI; }

}  // namespace UIRoots
