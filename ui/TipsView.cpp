/*
 * Finds the toast's panel and text in InitCommponent and passes text and height through to them;
 * while a widget is null, its setter does nothing and its getter gives 0 or an empty string.
 */
#include "ui/TipsView.h"

#include "frame/CommonComs.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

platform::Node* TipsView::_root() const { return CommonComs::TripleUIRoot; }

void TipsView::InitCommponent() {
    des = FindCom<platform::Text>("Image/des");
    tips = FindCom<platform::RectTransform>("Image");
}

void TipsView::SetDes(const std::string& text) {
    if (des) des->text = text;
}

void TipsView::SetPanelY(float y) {
    if (tips) tips->SetAnchoredPositionY(y);
}

float TipsView::PanelY() const { return tips ? tips->AnchoredPosition().y : 0.0f; }

std::string TipsView::Des() const { return des ? des->text : std::string(); }
