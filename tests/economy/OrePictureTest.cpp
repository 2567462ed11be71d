// The ore mine drawn for real (GL under Xvfb) in English, Arabic and Japanese, written to
// <build>/pictures/screens/ for a reviewer: the mine as it opens (locked rows, the hammer
// button), a mined-out weapon presented, and after two weapons were mined out (equip
// buttons, "new" badges, back button).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "tests/economy/OreFixture.h"
#include "tests/support/Pictures.h"

namespace {

using namespace ore_test;
using testing_support::CountPixels;
using testing_support::Region;

class OrePicture : public OreMineTest {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        OreMineTest::SetUp();
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        if (LanguageMgr::HasInstance()) LanguageMgr::Instance()->m_Country = Country::English;
        OreMineTest::TearDown();
    }
    testing_support::PictureCamera camera;
};

using Lang = testing_support::PictureLanguage;

// The hammer button's gold and the equip buttons' green.
bool IsGold(int r, int g, int b) { return r > 200 && g > 160 && b < 110; }
bool IsGreen(int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; }

TEST_F(OrePicture, TheMineAsItOpensAndWithTwoWeaponsMinedOutInEachLanguage) {
    const std::vector<EquipList> ore = OreWeapons();
    OnlyCandidates({ore[1].id, ore[2].id});
    OreDataMgr::Instance()->UpdateOre(ore[1].id, ore[1].cost - 1, ore[1].cost);
    OreDataMgr::Instance()->UpdateOre(ore[2].id, ore[2].cost - 1, ore[2].cost);
    OreView* view = Open();
    ASSERT_NE(view, nullptr);
    view->StopRotate();  // the same rays in every picture
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        OreViewCtrl::Instance()->SetLanguage();
        game->Frames(1);
        const platform::ImagePixels pic = camera.Draw(std::string("OreView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The hammer button at the bottom centre (half the reference size).
        EXPECT_GT(CountPixels(pic, Region{130, 600, 230, 720}, IsGold), 2000);
    }

    view->OnTapBtn();
    for (int i = 0; i < 30 * kFps && !view->isPlaying; ++i) game->Frames(1);
    ASSERT_TRUE(view->isPlaying);
    Seconds(0.5f);
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        OreViewCtrl::Instance()->SetLanguage();
        const platform::ImagePixels pic = camera.Draw(std::string("OreView_tip_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The presented weapon's name in gold across the panel's middle.
        EXPECT_GT(CountPixels(pic, Region{60, 230, 300, 280}, IsGold), 100);
    }

    Seconds(14.0f);
    ASSERT_TRUE(view->AllGranted());
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        OreViewCtrl::Instance()->SetLanguage();
        game->Frames(1);
        const platform::ImagePixels pic = camera.Draw(std::string("OreView_granted_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // The first row's green equip button at its right end.
        EXPECT_GT(CountPixels(pic, Region{230, 120, 340, 170}, IsGreen), 300);
    }
}

}  // namespace
