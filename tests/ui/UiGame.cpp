/*
 * Picks each test screen's parent root and button message by screen id, and retires the test
 * controllers together with the screen manager, so that the next use of Instance() starts fresh.
 */
#include "tests/ui/UiGame.h"

#include "frame/Messages.h"
#include "platform/scene/Layers.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "ui/TipsViewViewCtrl.h"
#include "ui/UIRoots.h"

namespace ui_test {

platform::Node* ScenarioView::_root() const {
    switch (id_) {
        case UIView::SongInforView:
            return CommonComs::SecondUIRoot;
        case UIView::QuitView:
            return CommonComs::TripleUIRoot;
        default:
            return CommonComs::MainUIRoot;
    }
}

uint16_t ButtonMessage(UIView id) {
    switch (id) {
        case UIView::QuitView:
            return MsgId(QuitMes::Quit);
        case UIView::SongInforView:
            return MsgId(AccountMes::SongInforCloseClick);
        default:
            return MsgId(QuitMes::QuitClose);
    }
}

void ScenarioView::InitCommponent() {
    ++inits;
    WireButton("Panel/Btn", ButtonMessage(id_));
}

namespace {

template <typename C>
void Retire() {
    // Instance() makes a controller when there is none, so this check avoids creating one just to
    // retire it.
    if (!C::HasInstance()) return;
    C* c = C::Instance();
    // Stop listening while c is still the current instance, because the reset gives it up.
    c->UnRegistEventListen(c);
    C::ResetInstance();
}

}  // namespace

void ResetTestControllers() {
    Retire<QuitCtrl>();
    Retire<InfoCtrl>();
    Retire<MissCtrl>();
    Retire<TipsViewViewCtrl>();
    UIManager::ResetInstance();
}

}  // namespace ui_test
