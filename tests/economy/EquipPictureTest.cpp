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
        if (!testing_support::HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        if (!testing_support::HiddenGlWindow()) GTEST_SKIP() << "no GL window";
        game = std::make_unique<ShopGame>();
        platform::SetScreen({720, 1560});
        std::string error;
        renderer = platform::Renderer::Create(&error, platform::RenderTarget::Offscreen);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        game.reset();
        platform::SetDefaultTextLanguage("");
    }
    platform::ImagePixels Draw(const std::string& name) {
        return testing_support::DrawScreenPicture(*renderer, name + ".png");
    }
    static void UseLanguage(const Lang& lang) {
        LanguageMgr::Instance()->SetCountry(lang.country);
        platform::SetDefaultTextLanguage(lang.code);
    }
    std::unique_ptr<ShopGame> game;
    std::unique_ptr<platform::Renderer> renderer;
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
        const platform::ImagePixels top = Draw(std::string("EquipView_") + lang.code);
        const int w = top.width;
        const int h = top.height;
        // The price pill and the equip buttons of the visible rows.
        EXPECT_GT(CountPixels(top, Region{w / 2, h / 2, w, h}, Green), 2000);
        game->ScrollTo(15801);
        game->RunMs(300.0);
        Draw(std::string("EquipView_ore_") + lang.code);
        game->CloseShop();
    }
}

TEST_F(EquipPicture, CoinOffersInThreeLanguages) {
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        UseLanguage(lang);
        CoinsViewCtrl::Instance()->OpenFrom();
        game->RunMs(400.0);
        const platform::ImagePixels coins = Draw(std::string("Coins_") + lang.code);
        // The big coin in the middle of the panel.
        EXPECT_GT(CountPixels(coins, Region{0, coins.height / 4, coins.width, coins.height / 2}, Gold), 3000);
        CoinsViewCtrl::Instance()->DisposeFrom();

        EquipCoinsViewCtrl::Instance()->OpenFrom();
        EquipCoinsViewCtrl::Instance()->ShowDetail(-1);
        game->RunMs(400.0);
        Draw(std::string("EquipCoin_") + lang.code);
        EquipCoinsViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
