#pragma once
// The pre-run mode dialog with the Expert choice: Simple, Full, Expert and the greyed Expert
// button, each choice with a selected marker (dot "Image" and "Text").

#include <string>

#include "ui/ViewBase.h"

namespace platform {
class Button;
class Node;
class Text;
}  // namespace platform

class PatternView1 : public ViewBase {
  public:
    enum class Choice { Simple, Full, Expert };

    std::string _path() const override { return "Prefabs/UI/GameRun/PatternView1"; }
    platform::Node* _root() const override;
    UIView _UIType() const override { return UIView::PatternView1; }
    // Finds the widgets, wires the buttons and selects Simple (sending SimpleClick once).
    void InitCommponent() override;
    // Every open: the greyed Expert button hidden, the Expert button interactable.
    void OpenFrom() override;
    void SetLanguage();

    platform::Button* simpleness = nullptr;
    platform::Button* Full = nullptr;
    platform::Button* Difficulty = nullptr;
    platform::Button* Greey = nullptr;
    platform::Node* Simpled = nullptr;
    platform::Node* Fulled = nullptr;
    platform::Node* Difficultyed = nullptr;

    // Shows `choice` as selected: its marker on and its button off, the others the reverse.
    void Select(Choice choice);
    Choice Selected() const { return selected_; }

  protected:
    // The dialog without Expert leaves those widgets out.
    virtual bool HasExpert() const { return true; }
    void Press(Choice choice);

  private:
    Choice selected_ = Choice::Simple;
};
