// The weapon shop and the coin offers drawn for real (GL under Xvfb) in English, Arabic and
// Japanese; the pictures go to <build>/pictures/screens/ for a look.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "save/EquipDataMgr.h"
#include "save/OreDataMgr.h"
#include "save/UserDataCtrl.h"
#include "tests/economy/EquipShopFixture.h"
#include "tests/support/Pictures.h"

namespace {

using shop_test::ShopGame;
using testing_support::CountPixels;
using testing_support::Region;

using Lang = testing_support::PictureLanguage;

bool Gold(uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 160 && b < 110; }
bool Green(uint8_t r, uint8_t g, uint8_t b) { return g > 150 && r < 110 && b < 130; }

class EquipPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        game = std::make_unique<ShopGame>();
        ASSERT_TRUE(camera.Open({720, 1560}, platform::RenderTarget::Offscreen));
    }
    void TearDown() override {
        camera.Close();
        game.reset();
        platform::SetDefaultTextLanguage("");
    }
    static void UseLanguage(const Lang& lang) {
        LanguageMgr::Instance()->SetCountry(lang.country);
        platform::SetDefaultTextLanguage(lang.code);
    }
    std::unique_ptr<ShopGame> game;
    testing_support::PictureCamera camera;
};

TEST_F(EquipPicture, ShopInThreeLanguages) {
    // One row of each state: equipped, owned, ad progress, price, ore progress.
    EquipDataMgr::Instance()->GetChestEquip(2);
    EquipDataMgr::Instance()->AddProgress(2001);
    OreDataMgr::Instance()->data().oreFrameList.emplace_back(15801, 12);
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        UseLanguage(lang);
        game->OpenShop();
        game->ScrollTo(1);
        game->RunMs(600.0);  // rows slid in, title pulse done
        const platform::ImagePixels top = camera.Draw(std::string("EquipView_") + lang.code + ".png");
        const int w = top.width;
        const int h = top.height;
        // The price pill and the equip buttons of the visible rows.
        EXPECT_GT(CountPixels(top, Region{w / 2, h / 2, w, h}, Green), 2000);
        game->ScrollTo(15801);
        game->RunMs(300.0);
        camera.Draw(std::string("EquipView_ore_") + lang.code + ".png");
        game->CloseShop();
    }
}

TEST_F(EquipPicture, CoinOffersInThreeLanguages) {
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        UseLanguage(lang);
        CoinsViewCtrl::Instance()->OpenFrom();
        game->RunMs(400.0);
        const platform::ImagePixels coins = camera.Draw(std::string("Coins_") + lang.code + ".png");
        // The big coin in the middle of the panel.
        EXPECT_GT(CountPixels(coins, Region{0, coins.height / 4, coins.width, coins.height / 2}, Gold), 3000);
        CoinsViewCtrl::Instance()->DisposeFrom();

        EquipCoinsViewCtrl::Instance()->OpenFrom();
        EquipCoinsViewCtrl::Instance()->ShowDetail(-1);
        game->RunMs(400.0);
        camera.Draw(std::string("EquipCoin_") + lang.code + ".png");
        EquipCoinsViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
