#include "ui/TipsViewViewCtrl.h"

#include "frame/IEnumeratorMgr.h"
#include "frame/TimeMgr.h"
#include "gameplay/GameLogic.h"

TipsViewViewCtrl::TipsViewViewCtrl() {
    UIManager::RegisterView<TipsView>(UIView::TipsView);
    speed = 300.0f;
    startPosY = 0.0f;
    endPosY = 100.0f;
    // The scheduler keeps this for the process; a retired controller stays alive and idle
    // (Playing false), so the capture stays valid.
    if (auto* time = Utils::Time::TimeMgr::Instance()) {
        time->AddEvent(Utils::Time::TimeState::Share, [this](int32_t, float ms) { Tick(ms); });
    }
}

void TipsViewViewCtrl::OpenFrom() {
    startPosY = 0.0f;
    endPosY = 100.0f;
    if (GameLogic::Instance()->State() == GameState::BlockRun || Playing) return;
    ViewCtrl::OpenFrom();
    TipsView* view = GetTipsView();
    if (!view) return;
    view->SetPanelY(startPosY);
    nowPosY = startPosY;
    Playing = true;
    ++shown_;
}

void TipsViewViewCtrl::SetDes(const std::string& text) {
    OpenFrom();
    if (TipsView* view = GetTipsView()) view->SetDes(text);
}

void TipsViewViewCtrl::Tick(float elapsedMs) {
    if (!Playing) return;
    nowPosY += elapsedMs * 0.001f * speed;
    if (TipsView* view = GetTipsView()) view->SetPanelY(nowPosY);
    if (nowPosY < endPosY) return;
    Playing = false;
    const uint32_t serial = shown_;
    if (IEnumeratorMgr* jobs = IEnumeratorMgr::Instance()) {
        jobs->InvokeCall(0.5f, [this, serial] {
            // A toast begun since, or a controller replaced since, keeps its screen.
            if (serial != shown_ || Playing) return;
            if (!HasInstance() || Instance() != this) return;
            CloseFrom();
        });
    }
}
