/*
 * Puts list rows into the order of their widgets and starts a slide-in for each. The path, root
 * and screen id throw here, so a derived view has to override them before they are asked for.
 */
#include "ui/ListView.h"

#include <stdexcept>

#include "platform/uikit/RectTransform.h"
#include "ui/DIYTool.h"

std::string ListView::_path() const { throw std::logic_error("ListView has no template path"); }
platform::Node* ListView::_root() const { throw std::logic_error("ListView has no root"); }
UIView ListView::_UIType() const { throw std::logic_error("ListView has no screen id"); }

platform::RectTransform* ListView::RecContent() const {
    platform::Node* n = recContent_.Get();
    return n ? n->GetComponent<platform::RectTransform>() : nullptr;
}

namespace {

// A missing row or widget counts as index 0 and so sorts towards the front.
int SiblingOf(const std::shared_ptr<ItemView>& row) {
    platform::Node* n = row ? row->RowNode() : nullptr;
    return n ? n->SiblingIndex() : 0;
}

}  // namespace

void ListView::PlayListAnmation(std::vector<std::shared_ptr<ItemView>>* list) {
    // This is a reference, so the sort reorders the caller's own vector, or lists when the
    // argument is null or empty.
    std::vector<std::shared_ptr<ItemView>>& rows = list && !list->empty() ? *list : lists;
    if (rows.empty()) return;
    // Adjacent swaps until sorted: rows with equal index keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            if (SiblingOf(rows[i]) > SiblingOf(rows[i + 1])) {
                std::swap(rows[i], rows[i + 1]);
                swapped = true;
            }
        }
    }
    // All rows share the front row's resting x; a null front entry gives 0.
    const float endX = rows.front() ? rows.front()->selfPosx() : 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        DIYTool::ScrollItemAction(rows[i]->rectTrans(), 1500.0f, endX, static_cast<int>(i));
    }
}
