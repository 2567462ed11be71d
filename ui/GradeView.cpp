/*
 * Binds the rating dialog's labels and turns presses of its two buttons into GradeMes messages,
 * which GradeViewCtrl::ProcessEvent handles; the view decides nothing itself.
 */
#include "ui/GradeView.h"

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/Text.h"

platform::Node* GradeView::_root() const { return CommonComs::MainUIRoot; }

void GradeView::InitCommponent() {
    tip = FindCom<platform::Text>("tip");
    des = FindCom<platform::Text>("Des");
    GoText = FindCom<platform::Text>("Go/Text");
    NOText = FindCom<platform::Text>("No/Text");
    WireButton("Go", MsgId(GradeMes::GoToEvaluate));
    WireButton("No", MsgId(GradeMes::NoThanks));
}
