#pragma once
// The mode dialog without the Expert choice: Simple and Full.

#include <string>

#include "ui/PatternView1.h"

class PatternView : public PatternView1 {
  public:
    std::string _path() const override { return "Prefabs/UI/GameRun/PatternView"; }
    UIView _UIType() const override { return UIView::PatternView; }

  protected:
    bool HasExpert() const override { return false; }
};
