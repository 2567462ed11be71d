/*
 * Wraps one list row's node in a handle and fetches the node anew for each query, so rectTrans
 * gives null and GetRectHeight gives 0 once the row is gone.
 */
#include "ui/ItemView.h"

#include "platform/uikit/RectTransform.h"
#include "ui/DIYTool.h"

ItemView::ItemView(platform::Node* trans) : node_(trans ? trans->Handle() : platform::NodeHandle()) {}

platform::RectTransform* ItemView::rectTrans() const {
    platform::Node* n = node_.Get();
    return n ? n->GetComponent<platform::RectTransform>() : nullptr;
}

glm::vec2 ItemView::GetRecPosInScollView(platform::Node* rectParent) const {
    return DIYTool::GetRectPosToOtherRect(rectParent, node_.Get());
}

float ItemView::GetRectHeight() const {
    platform::Node* n = node_.Get();
    return n ? platform::RectTransform::RectOf(n).height : 0.0f;
}
