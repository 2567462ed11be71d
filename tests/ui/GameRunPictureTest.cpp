// The run screen mid-run, its pause window, the revive offer and the song-loading screen
// drawn for real (GL under Xvfb) in English, Arabic and Japanese, written to
// <build>/pictures/screens/ for a reviewer; each picture is checked where its layout puts
// the pieces a player must see.

#include <memory>
#include <string>

#include "config/LanguageMgr.h"
#include "frame/CommonComs.h"
#include "music/LoadingMp3Ctrl.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "player/PlayerLogic.h"
#include "player/SceneMgr.h"
#include "tests/support/Pictures.h"
#include "tests/ui/GameRunFixture.h"

namespace {

using namespace runscreen_test;
using testing_support::CountPixels;
using testing_support::Region;

class RunScreenPicture : public RunScreenTest {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        RunScreenTest::SetUp();
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        LanguageMgr::Instance()->m_Country = Country::English;
        if (LoadingMp3Ctrl::HasInstance()) LoadingMp3Ctrl::Instance()->DisposeFrom();
        RunScreenTest::TearDown();
    }
    // A run a third of the way in: score, combo, one star and two hearts of three.
    void MidRun() {
        // Over the track, as the player sees it.
        auto loaded = std::make_shared<bool>(false);
        SceneMgr::Instance()->ChangeSceneAsyc("BT_Scene_BgLine_004", [loaded] { *loaded = true; });
        for (int i = 0; i < 300 && !*loaded; ++i) ui.Frames(1);
        ASSERT_TRUE(*loaded) << "the track never loaded";
        OpenRun();
        // The weapon flies to the start line and the camera glides into the run pose.
        PlayerLogic::Instance()->GameReady();
        Seconds(2.5);
        // The menus the boot opened belong to an earlier screen manager here: out of sight.
        for (const auto& screen : CommonComs::MainUIRoot->Children()) {
            if (screen->Name() != "GameRunView") screen->SetActive(false);
        }
        // The player's first touch starts the run.
        Tap(std::string(kRunRoot) + "start", 1);
        ASSERT_EQ(GameLogic::Instance()->State(), GameState::BlockRun);
        GameRunData* run = GameRunData::Instance();
        run->sorce = 286;
        run->nowStar = 1;
        GameRunViewCtrl* ctrl = GameRunViewCtrl::Instance();
        ctrl->HitLogic();
        ctrl->SetComboValue(48, false);
        ctrl->SetBar(0.42f);
        ctrl->SetStar(1);
        run->health = 2;
        ctrl->SetHeathValue();
        ctrl->HidePauseWnd();
    }
    testing_support::PictureCamera camera;
};

using Lang = testing_support::PictureLanguage;

bool Red(int r, int g, int b) { return r > 200 && g < 110 && b < 130; }
bool Green(int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; }
bool Gold(int r, int g, int b) { return r > 200 && g > 160 && b < 120; }

TEST_F(RunScreenPicture, TheRunScreenMidRunAndItsPauseWindowInEachLanguage) {
    MidRun();
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        GameRunViewCtrl::Instance()->SetLanguage();
        GameRunViewCtrl::Instance()->HidePauseWnd();
        ui.Frames(1);
        platform::ImagePixels pic = camera.Draw(std::string("GameRunView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Two red hearts at the top left, the coin at the top right, the first star lit.
        EXPECT_GT(CountPixels(pic, Region{10, 90, 80, 130}, Red), 150);
        EXPECT_LT(CountPixels(pic, Region{80, 90, 120, 130}, Red), 20) << "the third heart is out";
        EXPECT_GT(CountPixels(pic, Region{300, 5, 355, 60}, Gold), 300);
        EXPECT_GT(CountPixels(pic, Region{110, 55, 140, 85}, Gold), 40);

        GameRunViewCtrl::Instance()->Pause();
        ui.Frames(1);
        pic = camera.Draw(std::string("GameRunView_pause_") + lang.code + ".png");
        // The green continue button in the middle.
        EXPECT_GT(CountPixels(pic, Region{90, 330, 270, 380}, Green), 2000);
    }
}

TEST_F(RunScreenPicture, TheReviveOfferInEachLanguage) {
    MidRun();
    Seconds(1.0);  // the boot's rewarded ad has loaded: the offer shows the ad button
    GameLogic::Instance()->SetState(GameState::BlockRun);
    GameLogic::Instance()->GameOver();
    Seconds(3.5);  // the decline button is up
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        DiedViewCtrl::Instance()->SetLanguage();
        const platform::ImagePixels pic = camera.Draw(std::string("DiedView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The revive button below the countdown ring.
        EXPECT_GT(CountPixels(pic, Region{90, 430, 270, 480}, Green), 2000);
        EXPECT_GT(CountPixels(pic, Region{110, 80, 250, 170}, Red), 300) << "the countdown ring";
    }
}

TEST_F(RunScreenPicture, TheSongLoadingScreenInEachLanguage) {
    GameLogic::Instance()->SetState(GameState::Wind);
    LoadingMp3Ctrl::Instance()->SetTitle(true, 2212, false);
    Seconds(1.0);
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        const platform::ImagePixels pic = camera.Draw(std::string("LoadingMp3View_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The cyan ring turning in the panel.
        EXPECT_GT(CountPixels(pic, Region{140, 330, 220, 400},
                              [](int r, int g, int b) { return g > 180 && b > 180 && r < 120; }),
                  100);
    }
}

}  // namespace
