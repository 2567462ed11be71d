#pragma once
// The rating request's controller: "Go" opens the game's store page, "No" records the
// refusal; either way the dialog goes and the menu's weapon and music come back.

#include <array>
#include <cstdint>

#include "frame/Messages.h"
#include "ui/GradeView.h"
#include "ui/ViewCtrl.h"

class GradeViewCtrl : public ViewCtrl<GradeViewCtrl> {
  public:
    GradeViewCtrl();

    UIView _UIType() const override { return UIView::GradeView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& message) override;
    void SetLanguage() override;
    // Opens the dialog and hides the weapon on the menu stand.
    void OpenFrom() override;

    GradeView* GetGradeView() const { return ViewAs<GradeView>(); }

  private:
    void GoToEvaluate();
    void NoThanks();
    void Leave();

    static constexpr std::array<uint16_t, 2> kIds{MsgId(GradeMes::GoToEvaluate), MsgId(GradeMes::NoThanks)};
};
