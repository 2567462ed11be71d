/*
 * Stateless helpers that animate or convert nodes owned by the caller. A null node ends a call
 * early, with a zero vector where a position is returned.
 */
#include "ui/DIYTool.h"

#include "frame/CommonComs.h"
#include "platform/scene/Node.h"
#include "platform/tween/PropertyTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiGeometry.h"

void DIYTool::UIScale(platform::Node* transform, glm::vec3 start, glm::vec3 end, float seconds,
                      std::function<void()> callback) {
    // Without a node the callback is not run either, so callers must not rely on it for required
    // steps.
    if (!transform) return;
    transform->SetLocalScale(start);
    auto t = platform::tween::ScaleTo(transform, end, seconds);
    if (callback) t.OnComplete(std::move(callback));
}

void DIYTool::ScrollItemAction(platform::RectTransform* rect, float startX, float endX, int index) {
    if (!rect || !rect->GetNode()) return;
    platform::Node* node = rect->GetNode();
    // Completing, rather than killing, lets the earlier tween finish properly before the row jumps
    // to startX.
    platform::tween::CompleteTweensOf(node->Handle());
    rect->SetAnchoredPositionX(startX);
    platform::NodeHandle handle = node->Handle();
    // The rectangle is read through its node each step, so a removed row is never touched.
    auto get = [handle]() -> float {
        platform::Node* n = handle.Get();
        auto* rt = n ? n->GetComponent<platform::RectTransform>() : nullptr;
        return rt ? rt->AnchoredPosition().x : 0.0f;
    };
    auto set = [handle](const float& x) {
        platform::Node* n = handle.Get();
        if (auto* rt = n ? n->GetComponent<platform::RectTransform>() : nullptr) rt->SetAnchoredPositionX(x);
    };
    // The delay staggers the rows: index 5 starts after 0.05 s and arrives at 0.33 s.
    platform::tween::PropertyTo(handle, get, set, endX, 0.28f).SetDelay(static_cast<float>(index) * 0.01f);
}

glm::vec2 DIYTool::GetRectPosToOtherRect(platform::Node* rectParent, platform::Node* curTrans) {
    if (!rectParent || !curTrans) return glm::vec2(0.0f);
    const platform::Camera* camera = CommonComs::UICamera;
    // Both conversions must use the same camera, or the screen point would be read back in a
    // different projection.
    glm::vec2 screen = platform::WorldToScreenPoint(camera, curTrans->Position());
    glm::vec2 local(0.0f);
    platform::ScreenPointToLocalPointInRectangle(rectParent, screen, camera, local);
    return local;
}
