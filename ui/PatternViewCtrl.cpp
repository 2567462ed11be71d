/*
 * Applies a Simple or Full press from the dialog without Expert by handing it to the static choice
 * functions of PatternViewCtrl1, so both dialogs set up a run through the same code. The
 * constructor registers the view, and kIds names the messages handled here.
 */
#include "ui/PatternViewCtrl.h"

#include <array>

#include "ui/PatternViewCtrl1.h"

namespace {

constexpr std::array<uint16_t, 2> kIds = {MsgId(PatternMes::SimpleClick), MsgId(PatternMes::FullClick)};

}  // namespace

PatternViewCtrl::PatternViewCtrl() { UIManager::RegisterView<PatternView>(UIView::PatternView); }

std::span<const uint16_t> PatternViewCtrl::msgIds() const { return kIds; }

void PatternViewCtrl::ProcessEvent(const MessageBody& m) {
    // When both dialogs are alive the other one applies the choice already (it is the same).
    if (PatternViewCtrl1::HasInstance()) return;
    switch (static_cast<PatternMes>(m.msgId)) {
        case PatternMes::SimpleClick:
            PatternViewCtrl1::SimpleClick();
            break;
        case PatternMes::FullClick:
            PatternViewCtrl1::FullClick();
            break;
        default:
            break;
    }
}

// Does nothing while the dialog has no view.
void PatternViewCtrl::SetLanguage() {
    if (PatternView* v = GetPatternView()) v->SetLanguage();
}
