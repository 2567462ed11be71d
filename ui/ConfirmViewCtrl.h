#pragma once
// Asks the player before something that cannot be undone (leaving the game, a large
// purchase). "Yes" closes the question and then runs what was asked; "No" (or the back key,
// which presses it) only closes it. Asking again while a question is open replaces it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/LanguageID.h"
#include "frame/Messages.h"
#include "ui/ConfirmView.h"
#include "ui/ViewCtrl.h"

struct ConfirmQuestion {
    LanguageID question = LanguageID::quit_exit;
    std::vector<std::string> args;  // fill {0}, {1} … of the question
    LanguageID yes = LanguageID::quit_yes;
    LanguageID no = LanguageID::quit_no;
};

class ConfirmViewCtrl : public ViewCtrl<ConfirmViewCtrl> {
  public:
    ConfirmViewCtrl() { UIManager::RegisterView<ConfirmView>(UIView::ConfirmView); }

    UIView _UIType() const override { return UIView::ConfirmView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;
    void SetLanguage() override;

    void Ask(ConfirmQuestion question, std::function<void()> onYes);
    bool IsAsking() const;
    ConfirmView* GetConfirmView() const { return ViewAs<ConfirmView>(); }

  private:
    ConfirmQuestion asked_;
    std::function<void()> onYes_;
    static constexpr std::array<uint16_t, 2> kIds = {MsgId(ConfirmMes::Yes), MsgId(ConfirmMes::No)};
};
