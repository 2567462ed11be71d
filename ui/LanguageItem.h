#pragma once
// One row of the language list: the language's own name and its check marks
// ("Image/check" and "checkImage", switched together). Pressing it sends
// LanguageMes::SetLanguage with its Country code.

#include "config/Language_List.h"
#include "ui/ItemView.h"

class LanguageItem : public ItemView {
  public:
    LanguageItem(platform::Node* trans, const Language_List* row);

    const Language_List* language = nullptr;
    int m_enum = 0;

    void SetCheck(bool on);
    bool IsChecked() const { return checked_; }

  private:
    bool checked_ = false;
};
