// The layout pass of a run's frames: at the start line nothing of the interface changes and
// no interface node is visited; while the song plays the progress bar moves (and now and then
// an effect of the heads-up display), and only those are laid out again, not the thousands of
// nodes of the screens.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Autoplay.h"
#include "platform/backend/Pointer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiLayout.h"
#include "tests/gameplay/RunFixture.h"
#include "ui/GameRunViewCtrl.h"

namespace {

using gameplay_test::kClickSong;
using gameplay_test::kFrameMs;

int CountSubtree(const platform::Node* n) {
    int count = 1;
    for (const auto& c : n->Children()) count += CountSubtree(c.get());
    return count;
}

// Nodes under the scene's canvases: what a pass that walked everything would visit.
int InterfaceNodes() {
    int count = 0;
    for (const auto& root : platform::SceneGraph::Instance().Roots()) {
        std::vector<platform::Canvas*> canvases;
        root->GetComponentsInChildren(canvases);
        for (platform::Canvas* c : canvases) {
            if (c->IsRootCanvas()) count += CountSubtree(c->GetNode());
        }
    }
    return count;
}

class RunFrameLayout : public gameplay_test::RunFixture {
  protected:
    // One frame; the steering's finger only while the song plays (a touch at the start line
    // starts the run).
    int Frame(app::Autoplay* steering) {
        platform::BeginPointerFrame();  // as a backend does at the start of each frame
        if (steering) steering->Step(game->GameTime() + kFrameMs / 1000.0, kFrameMs / 1000.0);
        game->Frames(1);
        // As the headless app does after each frame, and the renderer before drawing.
        platform::UpdateUiLayout(platform::SceneGraph::Instance());
        return platform::LastLayoutStats().nodesVisited;
    }
};

TEST_F(RunFrameLayout, OnlyWhatChangedInTheInterfaceIsVisited) {
    FinishTutorial();
    CacheClickTrack(kClickSong);
    WriteChart(kClickSong, 120.0f,
               "empty[J],C1[J],C1[J],C1[K],C1[K],B1[J],C1[H],empty[J],C1[J],C1[K],C1[K],C1[J],C1[J],"
               "C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C1[J],C-99[J]");
    app::Autoplay steering;
    SongViewCtrl::Instance()->curSongID = kClickSong;
    blocks->ToPalyMp3Id = kClickSong;
    ASSERT_TRUE(blocks->PrepareBlockAndSong(kClickSong, GameType::Normal));
    ASSERT_TRUE(FramesUntil([&] { return logic->State() == GameState::RunWait; }, 600));
    const int everything = InterfaceNodes();
    ASSERT_GT(everything, 500);

    // Waiting at the start line: the run screen is up and still.
    Frame(nullptr);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(logic->State(), GameState::RunWait);
        EXPECT_EQ(Frame(nullptr), 0) << "start-line frame " << i;
    }

    GameRunView* view = GameRunViewCtrl::Instance()->GetGameRunView();
    ASSERT_NE(view, nullptr);
    platform::Node* bar = view->Find("PbProgressBar");
    ASSERT_NE(bar, nullptr);
    const int fill = CountSubtree(bar->FindDeep("Fill"));
    const int handle = CountSubtree(bar->FindDeep("Handle"));
    long visits = 0;
    logic->GameStart();
    int frames = 0, most = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        const GameState state = logic->State();
        if (state == GameState::Wind && logic->LastState() == GameState::GoldRun) break;
        const int visited = Frame(&steering);
        if (state != GameState::BlockRun || logic->State() != GameState::BlockRun) continue;
        ++frames;
        visits += visited;
        most = std::max(most, visited);
        EXPECT_LE(visited, everything / 100) << "frame " << i << " of the run";
    }
    EXPECT_GT(frames, 60 * 8);
    // Most frames lay out the bar's fill and handle and nothing else.
    EXPECT_LE(static_cast<double>(visits) / frames, fill + handle + 0.5);
    EXPECT_GT(PlayerLogic::Instance()->TotalBlockCount, 10) << "the steering struck blocks";
    EXPECT_GT(most, 0) << "the progress bar moved";
}

}  // namespace
