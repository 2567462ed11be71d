#pragma once
// The language screen on the main interface root: a title ("Title"), one row per offered
// language under "List/Viewport/Content" (template "Prefabs/UI/Language/Item") and the
// close button ("Close").

#include <memory>
#include <string>
#include <vector>

#include "ui/LanguageItem.h"
#include "ui/ViewBase.h"

namespace platform {
class Text;
}  // namespace platform

class LanguageView : public ViewBase {
  public:
    std::vector<std::shared_ptr<LanguageItem>> items;
    platform::Text* title = nullptr;

    std::string _path() const override { return "Prefabs/UI/Language/Language"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::LanguageView; }
    void InitCommponent() override;

    // One row per language of the table, in table order (made again on each call).
    void FillList();
    LanguageItem* ItemOf(int m_enum) const;
    // Scrolls the list so that the row of `m_enum` is in sight (centred where the list allows).
    void ShowItem(int m_enum);
};
