/*
 * Builds and scrolls the list of languages. FillList makes the row objects and stacks them
 * downward, ItemOf finds one by its code, and ShowItem moves the content to bring that row into
 * sight. FillList has to run first, since the other two work on the items it makes.
 */
#include "ui/LanguageView.h"

#include <algorithm>
#include <string>

#include "config/Language_List.h"
#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/Messages.h"
#include "platform/core/Log.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiLayout.h"

namespace {

constexpr const char* kItemPath = "Prefabs/UI/Language/Item";
constexpr float kRowSpacing = 16.0f;

}  // namespace

platform::Node* LanguageView::_root() const { return CommonComs::MainUIRoot; }

void LanguageView::InitCommponent() {
    title = FindCom<platform::Text>("Top/Title");
    WireButton("Top/Close", MsgId(LanguageMes::Close));
}

void LanguageView::FillList() {
    platform::Node* content = Find("List/Viewport/Content");
    if (!content) return;
    // Rows of an earlier fill go first; otherwise a second opening would lay new rows over the old
    // ones.
    for (const auto& item : items)
        if (platform::Node* n = item ? item->RowNode() : nullptr) n->Destroy();
    items.clear();
    auto tmpl = LoadMgr::Load<platform::Template>(kItemPath);
    if (!tmpl) {
        platform::Logf(platform::LogLevel::Error, "Language", "row template missing: {}", kItemPath);
        return;
    }
    float y = kRowSpacing;
    for (const Language_List* row : LanguageListMgr::Instance()->GetData()) {
        platform::Node* node = tmpl->Instantiate(content, false);
        if (!node) continue;
        node->SetName("Item" + std::to_string(row->m_enum));
        if (auto* rect = node->GetComponent<platform::RectTransform>()) {
            // y is the distance from the content's top to the next row. Rows 84 high land at −16,
            // −116 and −216, and three of them make the content 316 high, with one gap left below
            // the last.
            rect->SetAnchoredPosition({0.0f, -y});
            y += rect->Size().y + kRowSpacing;
        }
        items.push_back(std::make_shared<LanguageItem>(node, row));
    }
    if (auto* rect = content->GetComponent<platform::RectTransform>()) rect->SetSize({rect->Size().x, y});
    platform::LayoutSubtree(content);
}

LanguageItem* LanguageView::ItemOf(int m_enum) const {
    for (const auto& item : items)
        if (item && item->m_enum == m_enum) return item.get();
    return nullptr;
}

void LanguageView::ShowItem(int m_enum) {
    LanguageItem* item = ItemOf(m_enum);
    platform::Node* content = Find("List/Viewport/Content");
    platform::Node* viewport = Find("List/Viewport");
    if (!item || !content || !viewport) return;
    auto* contentRect = content->GetComponent<platform::RectTransform>();
    auto* viewRect = viewport->GetComponent<platform::RectTransform>();
    auto* rowRect = item->rectTrans();
    if (!contentRect || !viewRect || !rowRect) return;
    const float viewHeight = viewRect->Rect().height;
    // Distance from the content's top to the row's middle. With a view of 400, content of 1000 and
    // an 84 high row at −316, the middle is 358 and the offset below becomes 158.
    const float rowMiddle = -rowRect->AnchoredPosition().y + rowRect->Size().y / 2.0f;
    // Content shorter than the viewport would give a negative limit, and std::clamp needs an upper
    // bound that is not below the lower one.
    const float most = std::max(0.0f, contentRect->Size().y - viewHeight);
    contentRect->SetAnchoredPosition({0.0f, std::clamp(rowMiddle - viewHeight / 2.0f, 0.0f, most)});
    platform::LayoutSubtree(content);
}
