#pragma once
// The booted game (headless, stand-in ads) with fresh shop, coin offer and ads controllers;
// time runs in whole frames.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/CoinsViewCtrl.h"
#include "economy/EquipCoinsViewCtrl.h"
#include "economy/EquipViewCtrl.h"
#include "platform/backend/Backend.h"
#include "tests/support/TestSupport.h"

namespace shop_test {

// Forgets the shop, the coin offers, the ads manager and the screens they drive.
void ResetShopControllers();

class ShopGame {
  public:
    ShopGame();
    ~ShopGame();
    ShopGame(const ShopGame&) = delete;
    ShopGame& operator=(const ShopGame&) = delete;

    void RunMs(double ms);
    // Runs frames through the backend, scripted touches first, as in the game.
    void Frames(int n);
    // Taps the node at `path` under the canvas (pressed this frame, released the next).
    void Tap(const std::string& path);
    // Opens the shop and lets its rows slide in.
    void OpenShop();
    // Leaves the shop for the main menu's song page.
    void CloseShop();
    // Scrolls the weapon list so that the row of `id` is at its top.
    void ScrollTo(int id);

    static EquipViewCtrl* Shop() { return EquipViewCtrl::Instance(); }
    static EquipView* View() { return EquipViewCtrl::Instance()->GetEquipView(); }
    // The shop's row of a weapon id; null when it has none.
    static EquipItem* Row(int id);
    static int Gold();
    static bool CoinsOpen();
    // Every analytics event written so far with this name.
    static std::vector<nlohmann::json> Events(const std::string& name);

    // Long enough for a rewarded ad to load, play to its end and close by itself.
    static double WholeAdMs();

  private:
    std::unique_ptr<platform::Backend> backend_;
    std::unique_ptr<testing_support::BootedGame> game_;
    uint64_t frame_ = 0;
};

// The canvas path of a row's child ("…/Content/EquipItem2/ADBtn").
std::string RowPath(int id, const std::string& child);

}  // namespace shop_test
