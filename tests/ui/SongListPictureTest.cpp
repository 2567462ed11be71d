// The song list and the mode dialog drawn for real (GL under Xvfb) in English, Arabic and
// Japanese, written to <build>/pictures/screens/ for a reviewer; each picture is checked for
// its covers and its buttons where the layout puts them.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "tests/support/Pictures.h"
#include "tests/ui/SongListFixture.h"

namespace {

using namespace songlist_test;
using testing_support::CountPixels;
using testing_support::Region;

class SongListPicture : public SongListTest {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        SongListTest::SetUp();
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        LanguageMgr::Instance()->m_Country = Country::English;
        SongListTest::TearDown();
    }
    testing_support::PictureCamera camera;
};

using Lang = testing_support::PictureLanguage;

TEST_F(SongListPicture, TheSongListShowsCoversAndActionButtonsInEachLanguage) {
    Open();
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        Ctrl()->SetLanguage();
        ui->Frames(1);
        const platform::ImagePixels pic = camera.Draw(std::string("SongView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The first row (a free song): its cover at the left and its green play button at
        // the right, in a picture at half the reference size.
        const int rowTop = 272 / 2, rowBottom = (272 + 196) / 2;
        const Region cover{20, rowTop, 95, rowBottom};
        const Region play{250, rowTop, 340, rowBottom};
        EXPECT_GT(CountPixels(pic, cover, [](int r, int g, int b) { return b > 150 && b > r + 40; }), 500);
        EXPECT_GT(
            CountPixels(pic, play, [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; }),
            500);
    }
}

TEST_F(SongListPicture, TheModeDialogShowsItsChoicesInEachLanguage) {
    PatternViewCtrl1::Instance()->OpenFrom();
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        PatternViewCtrl1::Instance()->SetLanguage();
        ui->Frames(1);
        const platform::ImagePixels pic = camera.Draw(std::string("PatternView1_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Simple is selected (its cyan marker on top), Full and Expert are blue buttons below.
        const Region top{80, 130, 280, 180};
        EXPECT_GT(CountPixels(pic, top, [](int r, int g, int b) { return g > 180 && b > 180 && r < 120; }),
                  500);
    }
}

}  // namespace
