// The coin fly-in drawn for real (GL under Xvfb): the coins show, burst out of their point,
// then gather at the coin counter.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/assets/ImageFile.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "player/UIGold.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/Pictures.h"

namespace {

using testing_support::CountPixels;
using testing_support::Region;

bool Gold(uint8_t r, uint8_t g, uint8_t b) { return r > 200 && g > 140 && g < 230 && b < 120; }

class GoldFlyInPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        game = std::make_unique<player_test::Game>();
        ASSERT_TRUE(camera.Open());
    }
    void TearDown() override {
        camera.Close();
        game.reset();
    }
    platform::ImagePixels Draw(const char* name) {
        platform::ImagePixels picture;
        camera.Renderer().Render(platform::SceneGraph::Instance());
        EXPECT_TRUE(camera.Renderer().ReadPixels(picture));
        if (const char* dir = std::getenv("CADENCE_PICTURES")) {
            platform::WritePng(std::string(dir) + "/" + name + ".png", picture);
        }
        return picture;
    }
    std::unique_ptr<player_test::Game> game;
    testing_support::PictureCamera camera;
};

TEST_F(GoldFlyInPicture, CoinsBurstFromTheirPointAndGatherAtTheCounter) {
    UIGoldLogic* flyIn = UIGoldLogic::Instance();
    // The menu behind has gold of its own (its coin counter): only what the coins add counts.
    const platform::ImagePixels before = Draw("flyin_before");
    const int w = before.width;
    const int h = before.height;
    auto gold = [&](const platform::ImagePixels& p, Region r) {
        return CountPixels(p, r, Gold) - CountPixels(before, r, Gold);
    };
    // From the lower middle of the screen (canvas units from its centre).
    flyIn->InitUIGold({0.0f, -300.0f}, {});
    game->booted->Frames(12);
    const platform::ImagePixels burst = Draw("flyin_burst");
    // Half the screen is 780 canvas units high: the burst lies in the lower half.
    const int lower = gold(burst, Region{0, h / 2, w, h});
    const int upper = gold(burst, Region{0, 0, w, h / 4});
    EXPECT_GT(lower, 200);
    EXPECT_LT(upper, lower / 10);
    while (!flyIn->goldList.empty() && flyIn->goldList.front()->State != UIGold::MoveState::Third) {
        game->booted->Frames(1);
    }
    game->booted->Frames(14);
    const platform::ImagePixels homing = Draw("flyin_homing");
    // On their way to the counter at the top-left.
    EXPECT_GT(gold(homing, Region{0, 0, w / 2, h / 2}), 100);
}

}  // namespace
