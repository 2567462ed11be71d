/*
 * Shows a long list with a small pool of row nodes, moving them to new indices as the content
 * scrolls. SetTotalCount sizes the content for all the data, returns to the top and binds; later
 * moves arrive through OnContentMoved and reach UpdateRows, which does the pooling. The updating_
 * flag keeps UpdateRows from running inside itself or during SetTotalCount's own move. Row height
 * and spacing give the stride on which the content height, the visible window and the row
 * positions all depend.
 */
#include "platform/uikit/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Template.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/uikit/UiGeometry.h"
#include "platform/uikit/UiLayout.h"

namespace platform {

Component* RecyclingList::CloneFor(Node&) const {
    auto* copy = new RecyclingList(*this);
    // The copy's rows are nodes of the copied tree; it binds its own.
    copy->rows_.clear();
    // With a count of zero the copy creates no rows until SetTotalCount is called on it.
    copy->total_ = 0;
    return copy;
}

float RecyclingList::RowHeight() const {
    if (Node* proto = itemTemplate.Resolve(GetNode())) return RectTransform::RectOf(proto).height;
    if (!template_ && !itemTemplatePath.empty()) template_ = LoadTemplate(itemTemplatePath);
    if (template_) {
        // The size delta alone is the height here, because MakeRow gives both vertical anchors the
        // same value and the parent then adds nothing.
        if (auto* rt = template_->Prototype().GetComponent<RectTransform>()) return rt->SizeDelta().y;
    }
    return 0.0f;
}

float RecyclingList::RowStride() const { return RowHeight() + spacing; }

int RecyclingList::VisibleCount() const {
    float stride = RowStride();
    if (stride <= 0.0f) return 0;
    float view = ViewBounds().height;
    // The extra row covers a partly scrolled one: a 500 high view with a stride of 120 gives 5 + 1
    // = 6, or fewer if the data is shorter.
    return std::min(total_, static_cast<int>(std::ceil(view / stride)) + 1);
}

Node* RecyclingList::MakeRow() {
    Node* parent = Content();
    if (!parent) return nullptr;
    Node* row = nullptr;
    if (Node* proto = itemTemplate.Resolve(GetNode())) {
        row = parent->Adopt(proto->Clone(), false);
    } else {
        if (!template_ && !itemTemplatePath.empty()) template_ = LoadTemplate(itemTemplatePath);
        if (template_) row = template_->Instantiate(parent, false);
    }
    if (!row) return nullptr;
    row->SetActive(true);
    if (auto* rt = row->GetComponent<RectTransform>()) {
        // Pins the row's top edge to the content's top, so UpdateRows can place it with a plain
        // negative distance.
        rt->SetAnchors({rt->AnchorMin().x, 1.0f}, {rt->AnchorMax().x, 1.0f});
        rt->SetPivot({rt->Pivot().x, 1.0f});
    }
    LayoutSubtree(row);
    return row;
}

void RecyclingList::SetTotalCount(int count) {
    total_ = std::max(0, count);
    RectTransform* content = ContentRect();
    if (!content) {
        Logf(LogLevel::Warning, "uikit", "list '{}' has no content", GetNode() ? GetNode()->Name() : "");
        return;
    }
    content->SetAnchors({content->AnchorMin().x, 1.0f}, {content->AnchorMax().x, 1.0f});
    content->SetPivot({content->Pivot().x, 1.0f});
    float stride = RowStride();
    // The last row has no spacing after it: 10 rows with stride 110, spacing 10 and paddings of 20
    // each give 40 + 1100 - 10 = 1130.
    float height = paddingTop + paddingBottom + (total_ > 0 ? total_ * stride - spacing : 0.0f);
    content->SetSizeDelta({content->SizeDelta().x, std::max(0.0f, height)});
    StopMovement();
    updating_ = true;  // bound once, below
    SetContentPosition({ContentPosition().x, 0.0f});
    updating_ = false;
    LayoutSubtree(Content());
    UpdateRows(true);
}

void RecyclingList::RefreshCells() { UpdateRows(true); }

void RecyclingList::ScrollToIndex(int index) {
    float stride = RowStride();
    float room = std::max(0.0f, ContentRect() ? ContentBounds().height - ViewBounds().height : 0.0f);
    // Index 5 with stride 110 and top padding 20 gives 570. With content 1130 and view 500 there
    // is room for only 630, so index 6 (680) stops there. This counts on the top anchors and pivot
    // set by SetTotalCount.
    float y = std::clamp(paddingTop + std::max(0, index) * stride, 0.0f, room);
    StopMovement();
    SetContentPosition({ContentPosition().x, y});
}

Node* RecyclingList::RowFor(int index) const {
    for (const Row& r : rows_) {
        if (r.index == index) return r.node.Get();
    }
    return nullptr;
}

void RecyclingList::UpdateRows(bool rebindAll) {
    if (updating_) return;
    Node* content = Content();
    if (!content) return;
    updating_ = true;
    // Rows lost with their nodes are made again.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.node; }),
                rows_.end());
    const int want = VisibleCount();
    while (static_cast<int>(rows_.size()) > want) {
        if (Node* n = rows_.back().node.Get()) n->Destroy();
        rows_.pop_back();
    }
    while (static_cast<int>(rows_.size()) < want) {
        Node* n = MakeRow();
        // Without a usable prototype the pool stays short; the window below is sized by the rows
        // that exist, not by the wanted number.
        if (!n) break;
        rows_.push_back({n->Handle(), -1});
    }
    const float stride = RowStride();
    UiRect view = ViewBounds();
    UiRect c = RectInSpaceOf(content, Viewport());
    // How far the content's top lies above the view's top; it grows as the list scrolls down.
    float scrolled = c.Max().y - view.Max().y;
    int first = stride > 0.0f ? static_cast<int>(std::floor((scrolled - paddingTop) / stride)) : 0;
    // Keeps the window inside the data. Scrolled 300 with padding 20 and stride 110 gives
    // floor(2.54) = 2; with 10 items and 6 rows the largest start is 4, even when the content is
    // pulled past its end.
    first = std::clamp(first, 0, std::max(0, total_ - static_cast<int>(rows_.size())));
    const int last = first + static_cast<int>(rows_.size());  // exclusive

    std::vector<bool> taken(rows_.size(), false);
    std::vector<int> missing;
    for (int i = first; i < last; ++i) {
        bool found = false;
        for (size_t k = 0; k < rows_.size(); ++k) {
            // A row already showing an index in the window keeps it and needs no binding. Going
            // from 2..7 to 3..8 reuses only the row of index 2, for index 8.
            if (!taken[k] && rows_[k].index == i) {
                taken[k] = true;
                found = true;
                break;
            }
        }
        if (!found) missing.push_back(i);
    }
    std::vector<std::pair<Node*, int>> toBind;
    size_t next = 0;
    for (size_t k = 0; k < rows_.size(); ++k) {
        Row& r = rows_[k];
        bool fresh = false;
        if (!taken[k]) {
            if (next >= missing.size()) continue;
            r.index = missing[next++];
            fresh = true;
        }
        Node* n = r.node.Get();
        if (auto* rt = n->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, -(paddingTop + r.index * stride)});
        if (fresh || rebindAll) toBind.emplace_back(n, r.index);
    }
    // Cleared before the handlers run, so one that moves the list or calls RefreshCells gets a
    // real update; positions and indices are already final by then.
    updating_ = false;
    for (auto& [node, index] : toBind) onBind.Invoke(node, index);
}

}  // namespace platform
