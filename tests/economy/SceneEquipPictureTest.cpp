// The pre-run weapon picker drawn for real (GL under Xvfb) in English, Arabic and Japanese;
// the pictures go to <build>/pictures/screens/ for a look.

#include <gtest/gtest.h>

#include <any>

#include "config/LanguageMgr.h"
#include "economy/SceneEquipViewCtrl.h"
#include "economy/SingInViewCtrl.h"
#include "frame/MessageCtrl.h"
#include "gameplay/GameLogic.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "save/EquipDataMgr.h"
#include "save/UserDataCtrl.h"
#include "tests/economy/EquipShopFixture.h"
#include "tests/support/Pictures.h"
#include "ui/GameRunViewCtrl.h"
#include "ui/MainViewCtrl.h"

namespace {

using shop_test::ShopGame;
using testing_support::CountPixels;
using testing_support::Region;

using Lang = testing_support::PictureLanguage;

bool Gold(uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 160 && b < 110; }
bool Green(uint8_t r, uint8_t g, uint8_t b) { return g > 150 && r < 110 && b < 130; }
bool Blue(uint8_t r, uint8_t g, uint8_t b) { return b > 200 && r < 120 && g > 90 && g < 180; }

class SceneEquipPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        game = std::make_unique<ShopGame>();
        ASSERT_TRUE(camera.Open({720, 1560}, platform::RenderTarget::Offscreen));
        // The picker opens over a waiting run, not over the menu.
        if (MainViewCtrl::HasInstance()) MainViewCtrl::Instance()->CloseFrom();
        if (SingInViewCtrl::HasInstance()) SingInViewCtrl::Instance()->DisposeFrom();
    }
    void TearDown() override {
        camera.Close();
        game.reset();
        if (SceneEquipViewCtrl::HasInstance()) {
            SceneEquipViewCtrl* c = SceneEquipViewCtrl::Instance();
            c->UnRegistEventListen(c);
            SceneEquipViewCtrl::ResetInstance();
        }
        platform::SetDefaultTextLanguage("");
    }
    void Pick(int id) {
        SceneEquipView* view = SceneEquipViewCtrl::Instance()->GetSceneEquipView();
        for (const auto& item : view->lists) {
            auto* cell = dynamic_cast<SceneEquipItem*>(item.get());
            if (cell && cell->ID == id) MessageSend::Send(SceneEquipMes::ItemClick, {std::any(cell)});
        }
        game->RunMs(800.0);
    }
    std::unique_ptr<ShopGame> game;
    testing_support::PictureCamera camera;
};

TEST_F(SceneEquipPicture, PickerInThreeLanguages) {
    EquipDataMgr::Instance()->AddProgress(2);
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->SetCountry(lang.country);
        platform::SetDefaultTextLanguage(lang.code);
        SceneEquipViewCtrl::Instance()->OpenFrom();
        game->RunMs(800.0);
        Pick(3);
        const platform::ImagePixels buy = camera.Draw(std::string("SceneEquipView_") + lang.code + ".png");
        const int w = buy.width;
        const int h = buy.height;
        // The price pill and the play button in the lower half, the gold name above them.
        EXPECT_GT(CountPixels(buy, Region{0, h / 2, w, h}, Green), 8000);
        EXPECT_GT(CountPixels(buy, Region{0, h / 2, w, h}, Gold), 300);
        Pick(2);
        const platform::ImagePixels ad = camera.Draw(std::string("SceneEquipView_ad_") + lang.code + ".png");
        EXPECT_GT(CountPixels(ad, Region{0, h / 2, w, h}, Blue), 3000);
        SceneEquipViewCtrl::Instance()->DisposeFrom();
    }
}

// As the player gets there: a run waits for its first touch and the run screen's weapon
// button is tapped; the picker stands over the run screen and the track.
TEST_F(SceneEquipPicture, OpenedFromTheWaitingRun) {
    UserDataCtrl::Instance()->WriteNovice();
    GameLogic::Instance()->GameReady();
    GameLogic::Instance()->SetState(GameState::RunWait);
    GameRunViewCtrl::Instance()->OpenFrom();
    game->Frames(2);
    game->Tap("MainUIRoot/GameRunView/EquipBtn");
    game->RunMs(800.0);
    ASSERT_TRUE(SceneEquipViewCtrl::Instance()->IsOpen);
    const platform::ImagePixels run = camera.Draw("SceneEquipView_run_en.png");
    EXPECT_GT(CountPixels(run, Region{0, run.height / 2, run.width, run.height}, Green), 8000);
    game->Tap("MainUIRoot/SceneEquipView/close");
    EXPECT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
    GameRunViewCtrl::Instance()->DisposeFrom();
}

}  // namespace
