#pragma once
// A yes-or-no question over everything else: a dim that takes every tap outside the panel,
// the question ("bg/Text") and its two buttons ("bg/Yes", "bg/No"), on the top-most root.

#include "ui/ViewBase.h"

namespace platform {
class Text;
}  // namespace platform

class ConfirmView : public ViewBase {
  public:
    platform::Text* question = nullptr;
    platform::Text* yes = nullptr;
    platform::Text* no = nullptr;

    std::string _path() const override { return "Prefabs/UI/Tips/Confirm"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::ConfirmView; }
    void InitCommponent() override;
};
