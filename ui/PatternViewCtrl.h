/*
 * Pairs the PatternView dialog with its message handling; the choices themselves are static
 * functions of PatternViewCtrl1, so this controller keeps no state of its own.
 */
#pragma once
// The mode dialog without Expert: Simple and Full only.

#include <span>

#include "ui/PatternView.h"
#include "ui/ViewCtrl.h"

class PatternViewCtrl : public ViewCtrl<PatternViewCtrl> {
  public:
    PatternViewCtrl();
    UIView _UIType() const override { return UIView::PatternView; }
    std::span<const uint16_t> msgIds() const override;
    void ProcessEvent(const MessageBody& message) override;
    void SetLanguage() override;

    PatternView* GetPatternView() const { return ViewAs<PatternView>(); }
};
