#pragma once
// The base of the scrolling screens: their rows and the slide-in of the rows. It has no
// template, root or screen id of its own; asking it for them is an error.

#include <memory>
#include <vector>

#include "ui/ItemView.h"
#include "ui/ViewBase.h"

class ListView : public ViewBase {
  public:
    // The screen's rows, filled by the screen.
    std::vector<std::shared_ptr<ItemView>> lists;
    float halfHeight = 0.0f;

    std::string _path() const override;
    platform::Node* _root() const override;
    UIView _UIType() const override;

    // The scroll area, the node holding the rows, and the rows' rectangle.
    virtual platform::Node* ScrollView() const { return scrollView_.Get(); }
    virtual void SetScrollView(platform::Node* n) { scrollView_ = n ? n->Handle() : platform::NodeHandle(); }
    virtual platform::Node* Content() const { return content_.Get(); }
    virtual void SetContent(platform::Node* n) { content_ = n ? n->Handle() : platform::NodeHandle(); }
    virtual platform::RectTransform* RecContent() const;
    virtual void SetRecContent(platform::Node* n) { recContent_ = n ? n->Handle() : platform::NodeHandle(); }

    // Rows fly in from x = 1500 in sibling order, 10 ms apart, 0.28 s each; an empty list
    // means the view's own rows. Sorts `list` in place.
    void PlayListAnmation(std::vector<std::shared_ptr<ItemView>>* list = nullptr);

  private:
    platform::NodeHandle scrollView_, content_, recContent_;
};
