// The song-loading screen draws its controller: the title, the failure text, the progress,
// motion from the first frames, and the close button after its time.

#include <string>

#include "gameplay/GameLogic.h"
#include "music/LoadingMp3Ctrl.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "tests/ui/GameRunFixture.h"
#include "ui/LoadingMp3View.h"

namespace {

using namespace runscreen_test;

// Checks that the loading screen follows LoadingMp3Ctrl. SetTitle opens the view and chooses its
// text, and the view then draws the controller's progress and shows the close button once
// closeTime has passed. The GameLogic state has to be set before SetTitle, because it decides
// whether anything opens: Wind and Account let the screen open, BlockRun does not.
constexpr const char* kLoadingRoot = "MainScript/UICamera/Canvas/TripleUIRoot/LoadingMp3/";

class LoadingMp3ViewTest : public RunScreenTest {
  protected:
    void TearDown() override {
        if (LoadingMp3Ctrl::HasInstance()) LoadingMp3Ctrl::Instance()->DisposeFrom();
        RunScreenTest::TearDown();
    }
    // Looks the screen up afresh on each call. A dynamic_cast of null gives null, so a null result
    // after closing means that the manager no longer has the view.
    static LoadingMp3View* View() {
        return dynamic_cast<LoadingMp3View*>(UIManager::Instance()->GetView(UIView::LoadingMp3View));
    }
};

TEST_F(LoadingMp3ViewTest, ShowsTheTitleAndTurnsWithinAFewFrames) {
    GameLogic::Instance()->SetState(GameState::Wind);
    LoadingMp3Ctrl::Instance()->SetTitle(true, 2212, false);
    LoadingMp3View* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->titleText->text, "The song is loading");
    const float angle = view->spinner->LocalEulerAngles().z;
    ui.Frames(5);  // under 100 ms
    EXPECT_NE(view->spinner->LocalEulerAngles().z, angle);
    EXPECT_EQ(view->progressText->text, LoadingMp3Ctrl::Instance()->ProgressText());
    EXPECT_FLOAT_EQ(view->bar->Value(), LoadingMp3Ctrl::Instance()->progress);
    EXPECT_FALSE(Shown(view->closeBtn));
}

TEST_F(LoadingMp3ViewTest, AFailedFetchSaysSoAndTheCloseButtonEndsTheScreen) {
    GameLogic::Instance()->SetState(GameState::Account);
    // The last argument picks the failure text; with false the title says that the song is
    // loading.
    LoadingMp3Ctrl::Instance()->SetTitle(true, 2212, true);
    LoadingMp3View* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText->text, "Network link failure");
    // The extra 0.2 seconds carry the clock past the moment when the button appears.
    Seconds(LoadingMp3Ctrl::Instance()->closeTime + 0.2);
    ASSERT_TRUE(Shown(view->closeBtn));
    Tap(std::string(kLoadingRoot) + "Panel/CloseBtn");
    EXPECT_TRUE(LoadingMp3Ctrl::Instance()->closeByHand);
    EXPECT_FALSE(LoadingMp3Ctrl::Instance()->IsOpen);
    EXPECT_EQ(View(), nullptr);
}

TEST_F(LoadingMp3ViewTest, DuringARunNothingOpens) {
    GameLogic::Instance()->SetState(GameState::BlockRun);
    LoadingMp3Ctrl::Instance()->SetTitle(true, 2212, false);
    EXPECT_EQ(View(), nullptr);
}

}  // namespace
