// The sign-in screen drawn for real (GL under Xvfb) in English, Arabic and Japanese, with a
// claim due and three days marked, and again after the claim; the pictures go to
// <build>/pictures/screens/ for a look.

#include <gtest/gtest.h>

#include "config/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/uikit/Text.h"
#include "tests/economy/SingInFixture.h"
#include "tests/support/Pictures.h"

namespace {

constexpr int kUtc = 0;

using signin_test::LocalZone;
using signin_test::SingInGame;
using testing_support::CountPixels;
using testing_support::Region;

using Lang = testing_support::PictureLanguage;

bool Gold(uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 160 && b < 110; }
bool Green(uint8_t r, uint8_t g, uint8_t b) { return g > 150 && r < 110 && b < 130; }

class SingInPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        game = std::make_unique<SingInGame>();
        ASSERT_TRUE(camera.Open({720, 1560}, platform::RenderTarget::Offscreen));
    }
    void TearDown() override {
        camera.Close();
        game.reset();
        platform::SetDefaultTextLanguage("");
    }
    std::unique_ptr<SingInGame> game;
    testing_support::PictureCamera camera;
};

TEST_F(SingInPicture, DueAndClaimedInThreeLanguages) {
    LocalZone zone(kUtc);
    const platform::DateTime yesterday{2026, 11, 30, 12, 0, 0};
    const platform::DateTime today{2026, 12, 1, 12, 0, 0};
    for (const Lang& lang : testing_support::kPictureLanguages) {
        SCOPED_TRACE(lang.code);
        LanguageMgr::Instance()->SetCountry(lang.country);
        platform::SetDefaultTextLanguage(lang.code);
        SingInGame::Record().day = 3;
        SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(yesterday);
        signin_test::SetLocalNow(today);
        game->OpenSingIn();
        game->game().RunMs(300.0);
        const SingInView* view = SingInGame::View();
        ASSERT_TRUE(view);
        const auto* claim = view->FindCom<platform::Text>("bg/Claim/Text");
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->text, LanguageMgr::Instance()->GetString(LanguageID::daily_claim));
        const platform::ImagePixels due = camera.Draw(std::string("SingIn_") + lang.code + ".png");
        const Region lower{0, due.height / 2, due.width, due.height};
        // The coins of the ladder, and the green of the double button and three checks.
        EXPECT_GT(CountPixels(due, Region{0, 0, due.width, due.height}, Gold), 8000);
        const int greenDue = CountPixels(due, lower, Green);
        EXPECT_GT(greenDue, 10000);

        // After the claim the buttons go: far less green below the ladder.
        SingInGame::Record().day = 4;
        SingInGame::Record().lastSingInTime = signin_test::LocalSeconds(today);
        MessageSend::Send(SingInMes::RefeshSingIn, {false});
        game->game().RunMs(100.0);
        const platform::ImagePixels claimed =
            camera.Draw(std::string("SingIn_claimed_") + lang.code + ".png");
        EXPECT_LT(CountPixels(claimed, lower, Green), greenDue / 2);
        signin_test::RetireSingIn();
    }
}

}  // namespace
