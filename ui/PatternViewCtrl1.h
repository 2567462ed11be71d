#pragma once
// The mode dialog opened when the player goes back from the pre-run weapon picker: Simple
// (short song), Full (long song) and Expert (long song, harder placement).

#include <span>

#include "ui/PatternView1.h"
#include "ui/ViewCtrl.h"

class PatternViewCtrl1 : public ViewCtrl<PatternViewCtrl1> {
  public:
    PatternViewCtrl1();
    UIView _UIType() const override { return UIView::PatternView1; }
    std::span<const uint16_t> msgIds() const override;
    void ProcessEvent(const MessageBody& message) override;
    void SetLanguage() override;

    // The mode choices, also used by PatternViewCtrl.
    static void SimpleClick();
    static void FullClick();
    static void DifficultyClick();
    static void GreeyClick();

    PatternView1* GetPatternView() const { return ViewAs<PatternView1>(); }
};
