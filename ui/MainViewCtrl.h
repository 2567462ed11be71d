#pragma once
// The main menu: the hub between runs. It frames the song list or the weapon shop page,
// shows the coins and the ad gift, and opens the settings. Other screens reopen it
// (results, settings, ore mine) and the run start closes it.

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

#include "frame/Messages.h"
#include "ui/MainSwitch.h"
#include "ui/MainView.h"
#include "ui/ViewCtrl.h"

class MainViewCtrl : public ViewCtrl<MainViewCtrl> {
  public:
    MainViewCtrl() { UIManager::RegisterView<MainView>(UIView::MainView); }

    UIView _UIType() const override { return UIView::MainView; }
    std::span<const uint16_t> msgIds() const override { return kIds; }
    void ProcessEvent(const MessageBody& m) override;
    void SetLanguage() override;

    // Target of the coin fly-ins: the coin icon in the menu's canvas coordinates.
    glm::vec2 GoldRectPos{0.0f};
    bool firstOpen = true;
    MainSwitch mainSwitch = MainSwitch::None;
    // The first switch to the song list is silent.
    bool firstClick = true;
    // False: the weapon shop's next automatic selection plays no weapon sound.
    bool Play = true;

    void OpenFrom() override;
    void CloseFrom() override;
    // Opens the menu and presses "Music" (leaving the ore mine).
    void OpenMusicBtn();
    // "Music" shown active, mainSwitch = Music (the settings screen closed).
    void SettingBack();
    void SetMianSwitch(MainSwitch s) { mainSwitch = s; }
    // The top-bar decoration at its place, or out of sight (while the sign-in is open).
    void SetEffectState(bool on);
    // A gift reward: adds the coins and counts the gift down; the button goes at 0.
    void UpdateTitle(int goldCount);

    MainView* GetMainView() const { return ViewAs<MainView>(); }

  private:
    void MusicClick();
    void EquipClick();
    void SettingClick();
    void AddGoldClick();
    void GiftClick();
    void RefeshGold();
    void SingInClick();
    // The sign-in button's day and its due mark, from the record and today's date.
    void RefeshSingIn();
    void StoreClick();
    void MeasureGoldPos();

    static constexpr std::array<uint16_t, 8> kIds = {
        static_cast<uint16_t>(MainMes::MusicClick),   static_cast<uint16_t>(MainMes::EquipClick),
        static_cast<uint16_t>(MainMes::SettingClick), static_cast<uint16_t>(MainMes::AddGoldClick),
        static_cast<uint16_t>(MainMes::GiftClick),    static_cast<uint16_t>(MainMes::RefeshGold),
        static_cast<uint16_t>(MainMes::SingInClick),  static_cast<uint16_t>(MainMes::StoreClick)};
};
