/*
 * Fills a language row's label, wires its button and keeps its check marks. A press only sends the
 * row's code; the marks change through SetCheck, which LanguageViewCtrl calls once it accepts the
 * switch.
 */
#include "ui/LanguageItem.h"

#include "frame/MessageCtrl.h"
#include "frame/Messages.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Text.h"

LanguageItem::LanguageItem(platform::Node* trans, const Language_List* row)
    : ItemView(trans), language(row), m_enum(row ? row->m_enum : 0) {
    if (!trans) return;
    if (platform::Node* label = trans->Find("Text")) {
        if (auto* text = label->GetComponent<platform::Text>(); text && row) text->text = row->Country;
    }
    if (auto* button = trans->GetComponent<platform::Button>()) {
        // Copied to a local so that the listener holds the number and not this object, which
        // FillList may drop.
        const int code = m_enum;
        button->onClick.AddListener([code] { MessageSend::Send(LanguageMes::SetLanguage, {code}); });
    }
    SetCheck(false);
}

void LanguageItem::SetCheck(bool on) {
    checked_ = on;
    platform::Node* row = RowNode();
    if (!row) return;
    if (platform::Node* n = row->Find("Image/check")) n->SetActive(on);
    if (platform::Node* n = row->Find("checkImage")) n->SetActive(on);
}
