// The results screen after a three-star run and the rating dialog, drawn for real (GL under
// Xvfb) in English, Arabic and Japanese, written to <build>/pictures/screens/ for a reviewer;
// each picture is checked where its layout puts the pieces a player must see.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/LanguageMgr.h"
#include "gameplay/BlockLogic.h"
#include "gameplay/GameRunData.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "player/PlayerLogic.h"
#include "save/UserDataCtrl.h"
#include "tests/support/Pictures.h"
#include "tests/ui/UiGame.h"
#include "ui/AccountViewCtrl.h"
#include "ui/GradeViewCtrl.h"

namespace {

using testing_support::CountPixels;
using testing_support::Region;

using Lang = testing_support::PictureLanguage;

bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 90; }
bool Blue(int r, int g, int b) { return b > 180 && b > r + 80 && b > g + 20; }

class ResultsPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        ui = std::make_unique<ui_test::UiGame>();
        UserDataCtrl::Instance()->WriteNovice();  // a returning player: the whole results screen
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        if (AccountViewCtrl::HasInstance()) AccountViewCtrl::Instance()->DisposeFrom();
        if (GradeViewCtrl::HasInstance()) GradeViewCtrl::Instance()->DisposeFrom();
        if (LanguageMgr::HasInstance()) LanguageMgr::Instance()->m_Country = Country::English;
        ui.reset();
    }
    // The scoreboard of a finished three-star run of song 2209.
    static void ThreeStarRun() {
        BlockLogic::Instance()->lastSongId = 2209;
        BlockLogic::curGameType = GameType::Normal;
        GameRunData* run = GameRunData::Instance();
        run->nowStar = 3;
        run->sorce = 1412;
        run->hitGoldCount = 12;
        run->health = 3;
        PlayerLogic::Instance()->SongMaxCombo = 512;
        PlayerLogic::Instance()->TotalBlockCount = 512;
    }

    std::unique_ptr<ui_test::UiGame> ui;
    testing_support::PictureCamera camera;
};

TEST_F(ResultsPicture, TheResultsOfAThreeStarRunInEachLanguage) {
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        ThreeStarRun();
        AccountViewCtrl::Instance()->OpenFrom();
        ASSERT_NE(AccountViewCtrl::Instance()->GetAccountsView(), nullptr);
        ui->Frames(300);  // stars popped, coins counted up and flown to the counter
        const platform::ImagePixels pic = camera.Draw(std::string("AccountsView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Three gold stars across the top, and the blue buttons of the bottom bar (collect,
        // replay, next song).
        EXPECT_GT(CountPixels(pic, Region{60, 110, 300, 190}, Gold), 1500);
        EXPECT_GT(CountPixels(pic, Region{0, 660, 360, 710}, Blue), 3000);
        AccountViewCtrl::Instance()->DisposeFrom();
    }
}

TEST_F(ResultsPicture, TheRatingRequestInEachLanguage) {
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        GradeViewCtrl::Instance()->OpenFrom();
        ASSERT_NE(GradeViewCtrl::Instance()->GetGradeView(), nullptr);
        ui->Frames(30);  // popped in
        const platform::ImagePixels pic = camera.Draw(std::string("GradeView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Five gold stars in the middle of the dialog.
        EXPECT_GT(CountPixels(pic, Region{40, 250, 320, 530}, Gold), 1000);
        GradeViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
