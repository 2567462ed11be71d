#pragma once
// The one-time request to rate the game: a title, a line of text, "Go" and "No".

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Text;
}  // namespace platform

class GradeView : public ViewBase {
  public:
    platform::Text* tip = nullptr;     // "tip"
    platform::Text* des = nullptr;     // "Des"
    platform::Text* GoText = nullptr;  // "Go/Text"
    platform::Text* NOText = nullptr;  // "No/Text"

    std::string _path() const override { return "Prefabs/UI/GradeUI/GradeView"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::GradeView; }
    void InitCommponent() override;
};
