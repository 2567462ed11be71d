#pragma once
// The shared toast: SetDes(text) shows a short notice that rises 100 units at 300 units a
// second, rests half a second and hides. It declines while blocks are running and while a
// toast is still rising (then only the text changes).

#include <cstdint>
#include <string>

#include "ui/TipsView.h"
#include "ui/ViewCtrl.h"

class TipsViewViewCtrl : public ViewCtrl<TipsViewViewCtrl> {
  public:
    bool Playing = false;
    float startPosY = 0.0f;
    float endPosY = 100.0f;
    float nowPosY = 0.0f;
    float speed = 300.0f;

    // Sets the motion and registers the per-frame step in the shared chain.
    TipsViewViewCtrl();

    UIView _UIType() const override { return UIView::TipsView; }
    void ProcessEvent(const MessageBody&) override {}
    void OpenFrom() override;

    void SetDes(const std::string& text);
    // One shared-chain step: elapsed milliseconds.
    void Tick(float elapsedMs);
    TipsView* GetTipsView() const { return dynamic_cast<TipsView*>(GetView()); }

  private:
    // Counts toasts, so that the hide of an earlier one leaves a newer one alone.
    uint32_t shown_ = 0;
};
