/*
 * Fits a node's rectangle to its sprite, changing only sizeDelta; without a RectTransform nothing
 * happens.
 */
#include "platform/uikit/Image.h"

#include "platform/scene/Node.h"
#include "platform/uikit/RectTransform.h"

namespace platform {

void Image::SetNativeSize() {
    if (!sprite || !GetNode()) return;
    if (auto* rt = GetNode()->GetComponent<RectTransform>()) rt->SetSize(sprite->Size());
}

}  // namespace platform
