// The settings, sensitivity and language screens drawn for real (GL under Xvfb) in English,
// Arabic and Japanese, written to <build>/pictures/screens/ for a reviewer; each picture is
// checked for the marks the layout puts in place.

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "tests/support/Pictures.h"
#include "tests/ui/SettingFixture.h"
#include "ui/TimingViewCtrl.h"

namespace {

using namespace settings_test;
using testing_support::CountPixels;
using testing_support::Region;

class SettingPicture : public SettingFixture {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        SettingFixture::SetUp();
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        SettingFixture::TearDown();
    }
    testing_support::PictureCamera camera;
};

using Lang = testing_support::PictureLanguage;

bool Green(int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 40; }

TEST_F(SettingPicture, TheSettingsShowTheirSwitchesInEachLanguage) {
    AppSetDataCtrl::Instance()->SetSoundAndVibration(0, 1);
    OpenSettings();
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        SettingViewCtrl::Instance()->SetLanguage();
        ui->Frames(1);
        const platform::ImagePixels pic = camera.Draw(std::string("SettingView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Half the reference size: sound's switch is on (green), vibration's is off.
        const Region sound{275, 115, 335, 145};
        const Region vibration{275, 325, 335, 355};  // below the music and effects sliders
        EXPECT_GT(CountPixels(pic, sound, Green), 250);
        EXPECT_LT(CountPixels(pic, vibration, Green), 20);
        // The vibration switch is there, off: its white knob on the dark track.
        EXPECT_GT(
            CountPixels(pic, vibration, [](int r, int g, int b) { return r > 150 && g > 150 && b > 150; }),
            60);
    }
}

TEST_F(SettingPicture, TheSensitivityDialogAndTheLanguageListInEachLanguage) {
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        LanguageViewCtrl::LastEnum = static_cast<int>(lang.country);
        SensitivitySetViewCtrl::Instance()->OpenFrom();
        ui->Frames(30);
        const platform::ImagePixels sens = camera.Draw(std::string("SensitivitySet_") + lang.code + ".png");
        ASSERT_GT(sens.width, 0);
        // The green exit button near the dialog's bottom.
        EXPECT_GT(CountPixels(sens, Region{130, 460, 230, 490}, Green), 1000);
        SensitivitySetViewCtrl::Instance()->DisposeFrom();

        LanguageViewCtrl::Instance()->OpenFrom();
        ui->Frames(2);
        const platform::ImagePixels list = camera.Draw(std::string("Language_") + lang.code + ".png");
        ASSERT_GT(list.width, 0);
        // One green check mark, at the right of the marked row.
        EXPECT_GT(CountPixels(list, Region{300, 100, 360, 780}, Green), 300);
        LanguageViewCtrl::Instance()->DisposeFrom();
    }
}

TEST_F(SettingPicture, TheAudioTimingScreenInEachLanguage) {
    OpenSettings();
    AppSetDataCtrl::Instance()->SetVisualOffset(15);
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->m_Country = lang.country;
        TimingViewCtrl::Instance()->OpenFrom();
        ui->Frames(2);
        const platform::ImagePixels pic = camera.Draw(std::string("TimingView_") + lang.code + ".png");
        ASSERT_GT(pic.width, 0);
        // Half the reference size: the green start button under the tap pad, the two green
        // step buttons at the right of the visual offset's row.
        EXPECT_GT(CountPixels(pic, Region{130, 420, 230, 450}, Green), 1000);
        EXPECT_GT(CountPixels(pic, Region{195, 590, 340, 630}, Green), 600);
        TimingViewCtrl::Instance()->DisposeFrom();
    }
}

}  // namespace
