// The stand-in's placeholders drawn for real (GL under Xvfb): the rewarded card with its
// progress, the interstitial, and the banner strip. The pictures are kept in the build
// folder ("pictures/ads_*.png") for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ads/StandInAds.h"
#include "platform/assets/ImageFile.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/UiInput.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Pictures.h"

namespace {

using platform::AdKind;
using platform::StandInAds;
using testing_support::CountPixels;

class AdPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* why = testing_support::NoPictures()) GTEST_SKIP() << why;
        platform::InitUiToolkit();
        ASSERT_TRUE(camera.Open());
        platform::SceneGraph::Instance().Clear();
        ads = std::make_unique<StandInAds>(StandInAds::Clock::Game);
        ads->Initialize();
    }
    void TearDown() override {
        ads.reset();
        platform::SceneGraph::Instance().Clear();
        camera.Close();
    }
    void Run(double ms) {
        now += ms;
        ads->AdvanceTo(now);
    }
    platform::AdHandle Loaded(AdKind kind) {
        platform::AdHandle ad = ads->Create(kind, "unit", [](platform::AdEvent, const std::string&) {});
        ads->Load(ad);
        Run(StandInAds::kLoadMs);
        return ad;
    }
    platform::ImagePixels Draw(const std::string& name) {
        ads->UpdatePlaceholder();
        camera.Renderer().Render(platform::SceneGraph::Instance());
        platform::ImagePixels img;
        EXPECT_TRUE(camera.Renderer().ReadPixels(img));
        const std::filesystem::path dir = std::filesystem::path(CADENCE_BINARY_DIR) / "pictures";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(platform::WritePng(dir / ("ads_" + name + ".png"), img));
        return img;
    }

    testing_support::PictureCamera camera;
    std::unique_ptr<StandInAds> ads;
    double now = 0.0;
};

bool Gold(int r, int g, int b) { return r > 220 && g > 170 && g < 220 && b < 100; }
bool Cyan(int r, int g, int b) { return r < 100 && g > 190 && b > 200; }
bool Night(int r, int g, int b) { return r < 40 && g < 45 && b < 60; }

TEST_F(AdPicture, TheRewardedCardFillsItsBarAsItPlays) {
    ads->Show(Loaded(AdKind::Rewarded));
    Run(2500.0);  // half way
    platform::ImagePixels img = Draw("rewarded");
    const int w = img.width, h = img.height;
    // Night covers the game; the bar (at the card's foot) is gold on its left half only.
    EXPECT_GT(CountPixels(img, {0, 0, w, h / 8}, Night), w * h / 8 * 8 / 10);
    const testing_support::Region bar{w / 2 - 130, h / 2 + 70, w / 2 + 130, h / 2 + 100};
    const int left = CountPixels(img, {bar.x0, bar.y0, w / 2 - 10, bar.y1}, Gold);
    const int right = CountPixels(img, {w / 2 + 10, bar.y0, bar.x1, bar.y1}, Gold);
    EXPECT_GT(left, 200);
    EXPECT_LT(right, left / 10);
}

TEST_F(AdPicture, TheInterstitialAndTheBanner) {
    platform::AdHandle interstitial = Loaded(AdKind::Interstitial);
    ads->Show(interstitial);
    Run(3000.0);
    platform::ImagePixels full = Draw("interstitial");
    EXPECT_GT(CountPixels(full, {0, 0, full.width, full.height}, Cyan), 300);  // its progress bar

    ads->CloseShownAd();
    Run(1.0);
    Loaded(AdKind::Banner);
    platform::ImagePixels strip = Draw("banner");
    const int w = strip.width, h = strip.height;
    // The strip's gold badge sits at the bottom; nothing of it above the bottom tenth.
    EXPECT_GT(CountPixels(strip, {0, h - h / 10, w, h}, Gold), 200);
    EXPECT_EQ(CountPixels(strip, {0, 0, w, h - h / 10}, Gold), 0);
}

}  // namespace
