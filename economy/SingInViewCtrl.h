#pragma once
// The daily sign-in: once per local calendar day the player claims the coins of the next day of
// a seven-day ladder, or watches a rewarded ad for twice as many. Opened at start-up when a
// claim is due and from the main menu.

#include <array>
#include <cstdint>
#include <span>

#include "economy/SingInView.h"
#include "frame/Messages.h"
#include "platform/core/Clock.h"
#include "ui/ViewCtrl.h"

class SingInViewCtrl : public ViewCtrl<SingInViewCtrl> {
  public:
    // The coins of days 1 to 7.
    const std::array<int, 7> awards = {50, 50, 100, 100, 200, 200, 300};
    // The coins of the claim in progress.
    int reward = 0;

    SingInViewCtrl() { UIManager::RegisterView<SingInView>(UIView::SingInView); }

    UIView _UIType() const override { return UIView::SingInView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;

    // Whether a claim is due now: the local date of the last claim is before today's local
    // date. A clock set back before the last claim makes nothing due.
    static bool CanSingIn();
    // The same rule on given moments, for callers that already hold the dates.
    static bool IsLaterDate(const platform::DateTime& last, const platform::DateTime& today);
    // The stored day read into the cycle: anything outside 0..7 counts as 7.
    static int CycleDay(int day);
    // The day a claim would take (1..7) after the stored `day`.
    static int NextDay(int day);
    // How many day items show as claimed.
    static int MaskCount(bool due, int day);

    // Hides the menu's weapon preview and effects, refreshes, shows the banner.
    void OpenFrom() override;
    // Shows the preview and menu effects again, hides the banner.
    void DisposeFrom() override;
    void SetLanguage() override;

    // Shows the claim buttons only when `due` and marks the days claimed so far.
    void RefeshSingIn(bool due);
    // Claims the next day: scale 1 pays by a coin fly-in, scale 2 through a rewarded ad for
    // twice the coins. Nothing happens unless a claim is due.
    void Claim(int scale);
    // Refreshes, then disposes the screen half a second later.
    void SingInClose();

    SingInView* GetSingInView() const { return ViewAs<SingInView>(); }

  private:
    // Paid when the fly-in's coins have landed, whether or not the screen is still open.
    static void OnFlyInLanded(int coins);

    bool closing_ = false;
    bool flying_ = false;

    static constexpr std::array<uint16_t, 4> kIds = {
        static_cast<uint16_t>(SingInMes::ClaimClick), static_cast<uint16_t>(SingInMes::SingInClose),
        static_cast<uint16_t>(SingInMes::RefeshSingIn), static_cast<uint16_t>(SingInMes::SingInDoubleClick)};
};
