#pragma once
// The language screen: switching relabels every open screen at once (each one's
// SetLanguage) and is kept in the profile for the next start.

#include <array>
#include <cstdint>

#include "config/Country.h"
#include "frame/Messages.h"
#include "ui/LanguageView.h"
#include "ui/ViewCtrl.h"

class LanguageViewCtrl : public ViewCtrl<LanguageViewCtrl> {
  public:
    // The Country code whose row is marked; −1 until start-up sets it.
    inline static int LastEnum = -1;

    LanguageViewCtrl() { UIManager::RegisterView<LanguageView>(UIView::LanguageView); }

    UIView _UIType() const override { return UIView::LanguageView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    void OpenFrom() override;
    void SetLanguage() override;

    // Start-up: marks `country`. A language the list no longer offers gives way to the
    // list's first one (logged, and used from now on).
    static void SetCheckLanguage(Country country);
    // Switches to `enumID`: nothing when it is already marked.
    void ChangeLanguage(int enumID);

    LanguageView* GetLanguageView() const { return ViewAs<LanguageView>(); }

  private:
    static constexpr std::array<uint16_t, 2> kIds = {static_cast<uint16_t>(LanguageMes::SetLanguage),
                                                     static_cast<uint16_t>(LanguageMes::Close)};
};
