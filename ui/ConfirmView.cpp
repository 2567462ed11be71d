/*
 * Binds the texts of the question and its two answers, and turns the buttons into the messages on
 * which ConfirmViewCtrl closes the dialog.
 */
#include "ui/ConfirmView.h"

#include "frame/CommonComs.h"
#include "frame/Messages.h"
#include "platform/uikit/Text.h"

platform::Node* ConfirmView::_root() const { return CommonComs::TripleUIRoot; }

void ConfirmView::InitCommponent() {
    question = FindCom<platform::Text>("bg/Text");
    yes = FindCom<platform::Text>("bg/Yes/Text");
    no = FindCom<platform::Text>("bg/No/Text");
    WireButton("bg/Yes", MsgId(ConfirmMes::Yes));
    WireButton("bg/No", MsgId(ConfirmMes::No));
}
