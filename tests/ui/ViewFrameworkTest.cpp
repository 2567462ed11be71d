// The screen framework on the booted game: opening from a template, taps by path reaching
// controllers through the bus, hidden screens, disposal, the dimming image and the toast.

#include <gtest/gtest.h>

#include "gameplay/GameLogic.h"
#include "platform/backend/headless/HeadlessTap.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiGeometry.h"
#include "tests/ui/UiGame.h"
#include "ui/ListView.h"
#include "ui/TipsViewViewCtrl.h"
#include "ui/UIRoots.h"

namespace {

using namespace ui_test;

constexpr const char* kQuitBtn = "MainScript/UICamera/Canvas/TripleUIRoot/UiScenario/Panel/Btn";

struct ViewFrameworkTest : ::testing::Test {
    UiGame ui;
};

TEST_F(ViewFrameworkTest, ATapOnAScreenButtonReachesItsController) {
    QuitCtrl* ctrl = QuitCtrl::Instance();
    ctrl->OpenFrom();
    ViewBase* view = ctrl->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(view->Ui()->Parent(), CommonComs::TripleUIRoot);
    // Sized to the canvas and at the origin.
    EXPECT_EQ(view->_CanvasRect()->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_EQ(view->_CanvasRect()->Size(), platform::RectTransform::RectOf(CommonComs::CanvasRoot).Size());

    platform::headless::TapNode(ui.NextFrame(), kQuitBtn);
    ui.Frames(3);
    EXPECT_EQ(ctrl->received, std::vector<uint16_t>{35});
}

TEST_F(ViewFrameworkTest, AClickOnAHiddenScreenDoesNothing) {
    QuitCtrl* ctrl = QuitCtrl::Instance();
    ctrl->OpenFrom();
    ui.Frames(1);
    // Where the button was while shown.
    platform::Node* btn = platform::SceneGraph::Instance().FindByPath(kQuitBtn);
    ASSERT_TRUE(btn);
    platform::headless::TapNode(ui.NextFrame(), kQuitBtn);
    ctrl->CloseFrom();
    ViewBase* view = ctrl->GetView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(view->raycaster->Enabled());
    EXPECT_EQ(view->Ui()->Layer(), platform::kLayerHideUI);
    EXPECT_EQ(btn->Layer(), platform::kLayerHideUI);
    EXPECT_EQ(view->_CanvasRect()->AnchoredPosition(), glm::vec2(-5000.0f, -5000.0f));
    ui.Frames(3);
    EXPECT_TRUE(ctrl->received.empty());
    // Nor at the place it was parked: its raycaster is off.
    ctrl->received.clear();
    platform::headless::TapNode(ui.NextFrame(), kQuitBtn);
    ui.Frames(3);
    EXPECT_TRUE(ctrl->received.empty());
    // Shown again it answers, and it is the same view.
    ctrl->OpenFrom();
    EXPECT_EQ(ctrl->GetView(), view);
    platform::headless::TapNode(ui.NextFrame(), kQuitBtn);
    ui.Frames(3);
    EXPECT_EQ(ctrl->received.size(), 1u);
}

TEST_F(ViewFrameworkTest, OpeningTwiceMakesOneViewAndDisposeRetiresTheController) {
    QuitCtrl* first = QuitCtrl::Instance();
    first->marker = 7;
    first->OpenFrom();
    first->OpenFrom();
    auto* view = dynamic_cast<ScenarioView*>(first->GetView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->inits, 1);
    EXPECT_EQ(UIManager::Instance()->ViewDic.size(), 1u);
    EXPECT_EQ(CommonComs::TripleUIRoot->ChildCount(), 1u);

    platform::NodeHandle instance = view->_ui;
    first->DisposeFrom();
    EXPECT_FALSE(instance);  // the template instance is gone
    EXPECT_EQ(UIManager::Instance()->GetView(UIView::QuitView), nullptr);
    EXPECT_TRUE(UIManager::Instance()->ViewDic.empty());
    // The message no longer reaches anyone; a fresh controller starts clean and listens again.
    MessageSend::Send(MsgId(QuitMes::Quit));
    EXPECT_TRUE(first->received.empty());
    QuitCtrl* second = QuitCtrl::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->marker, 0);
    MessageSend::Send(MsgId(QuitMes::Quit));
    EXPECT_EQ(second->received.size(), 1u);
    EXPECT_TRUE(first->received.empty());

    // Closing or disposing what was never opened leaves the table alone.
    UIManager::Instance()->Close(UIView::SongInforView);
    UIManager::Instance()->Dispose(UIView::SongInforView);
    EXPECT_TRUE(UIManager::Instance()->ViewDic.empty());
}

TEST_F(ViewFrameworkTest, ADialogDimsTheScreenAndPopsIn) {
    platform::Image* dim = UIRoots::TipsImage();
    ASSERT_TRUE(dim);
    EXPECT_FALSE(dim->Enabled());
    InfoCtrl* info = InfoCtrl::Instance();
    info->OpenFrom();
    EXPECT_TRUE(dim->Enabled());
    platform::Node* ui2 = info->GetView()->Ui();
    EXPECT_EQ(ui2->LocalScale(), glm::vec3(0.0f));
    ui.Frames(6);  // 0.1 s: growing
    EXPECT_GT(ui2->LocalScale().x, 0.3f);
    ui.Frames(30);
    EXPECT_NEAR(ui2->LocalScale().x, 1.0f, 1e-4f);
    // Screens on the other roots neither dim nor pop.
    QuitCtrl::Instance()->OpenFrom();
    EXPECT_EQ(QuitCtrl::Instance()->GetView()->Ui()->LocalScale(), glm::vec3(1.0f));
    info->CloseFrom();
    EXPECT_FALSE(dim->Enabled());
    // One shared flag: closing a second-root dialog clears it even if another is open.
    info->OpenFrom();
    EXPECT_TRUE(dim->Enabled());
    UIManager::Instance()->Close(UIView::SongInforView);
    EXPECT_FALSE(dim->Enabled());
    // Disposing the dialog mid pop-in stops its tween quietly.
    info->OpenFrom();
    info->DisposeFrom();
    EXPECT_FALSE(dim->Enabled());
    ui.Frames(20);
}

TEST_F(ViewFrameworkTest, AMissingTemplateIsLoggedAndTheScreenStaysEmpty) {
    testing_support::LogCapture log;
    const size_t before = CommonComs::MainUIRoot->ChildCount();
    MissCtrl* ctrl = MissCtrl::Instance();
    ctrl->OpenFrom();
    EXPECT_TRUE(log.Contains("Prefabs/Test/NoSuchScreen"));
    EXPECT_EQ(ctrl->GetView(), nullptr);
    EXPECT_TRUE(ctrl->View.expired());
    ctrl->OpenFrom();
    ctrl->CloseFrom();
    ctrl->DisposeFrom();
    EXPECT_EQ(CommonComs::MainUIRoot->ChildCount(), before);
}

TEST_F(ViewFrameworkTest, ToastRisesRestsAndHides) {
    // 60 frames a second: 100 units at 300 a second take 20 frames, then 0.5 s = 30 frames.
    TipsViewViewCtrl* tips = TipsViewViewCtrl::Instance();
    tips->SetDes("Network link failure");
    TipsView* view = tips->GetTipsView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Des(), "Network link failure");
    EXPECT_TRUE(tips->Playing);
    EXPECT_EQ(view->PanelY(), 0.0f);
    EXPECT_EQ(view->Ui()->Parent(), CommonComs::TripleUIRoot);

    ui.Frames(10);
    EXPECT_NEAR(view->PanelY(), 50.0f, 0.01f);
    // A second notice while rising only replaces the text.
    tips->SetDes("Try the Expert tab in the right corner");
    EXPECT_EQ(view->Des(), "Try the Expert tab in the right corner");
    EXPECT_NEAR(view->PanelY(), 50.0f, 0.01f);
    ui.Frames(10);
    EXPECT_FALSE(tips->Playing);
    EXPECT_NEAR(view->PanelY(), 100.0f, 0.01f);
    EXPECT_TRUE(view->IsShown());
    ui.Frames(28);
    EXPECT_TRUE(view->IsShown());  // resting
    ui.Frames(4);
    EXPECT_FALSE(view->IsShown());
}

TEST_F(ViewFrameworkTest, ToastDeclinesWhileBlocksRunButTakesTheText) {
    TipsViewViewCtrl* tips = TipsViewViewCtrl::Instance();
    GameLogic::Instance()->SetState(GameState::BlockRun);
    tips->SetDes("hidden");
    EXPECT_FALSE(tips->Playing);
    EXPECT_EQ(tips->GetTipsView(), nullptr);  // never created
    GameLogic::Instance()->SetState(GameState::Wind);
    tips->SetDes("first");
    ui.Frames(60);
    ASSERT_FALSE(tips->GetTipsView()->IsShown());
    GameLogic::Instance()->SetState(GameState::BlockRun);
    tips->SetDes("second");
    EXPECT_FALSE(tips->Playing);
    EXPECT_FALSE(tips->GetTipsView()->IsShown());
    EXPECT_EQ(tips->GetTipsView()->Des(), "second");
}

TEST_F(ViewFrameworkTest, ToastDuringTheRestIsNotCutShortByTheEarlierHide) {
    TipsViewViewCtrl* tips = TipsViewViewCtrl::Instance();
    tips->SetDes("one");
    ui.Frames(25);  // risen, resting
    tips->SetDes("two");
    EXPECT_TRUE(tips->Playing);
    ui.Frames(30);  // the first toast's hide is due here
    EXPECT_TRUE(tips->GetTipsView()->IsShown());
    ui.Frames(30);
    EXPECT_FALSE(tips->GetTipsView()->IsShown());
}

class Row : public ItemView {
  public:
    using ItemView::ItemView;
    float selfPosx() const override { return 20.0f; }
};

class RowsView : public ListView {
  public:
    std::string _path() const override { return "Prefabs/Test/UiScenario"; }
    platform::Node* _root() const override { return CommonComs::MainUIRoot; }
    UIView _UIType() const override { return UIView::LoadingView; }
    void InitCommponent() override {
        for (const char* name : {"Rows/Row2", "Rows/Row0", "Rows/Row1"})
            lists.push_back(std::make_shared<Row>(Find(name)));
    }
};

TEST_F(ViewFrameworkTest, ListSlideInFollowsSiblingOrder) {
    auto view = std::make_shared<RowsView>();
    view->Init();
    ASSERT_TRUE(view->Loaded());
    view->PlayListAnmation();
    ASSERT_EQ(view->lists.size(), 3u);
    EXPECT_EQ(view->lists[0]->RowNode()->Name(), "Row0");
    EXPECT_EQ(view->lists[2]->RowNode()->Name(), "Row2");
    for (auto& row : view->lists) EXPECT_FLOAT_EQ(row->rectTrans()->AnchoredPosition().x, 1500.0f);
    // Row i waits i × 10 ms, then slides for 0.28 s to the first row's rest x.
    ui.Frames(1);
    float x0 = view->lists[0]->rectTrans()->AnchoredPosition().x;
    float x2 = view->lists[2]->rectTrans()->AnchoredPosition().x;
    EXPECT_LT(x0, 1500.0f);
    EXPECT_GT(x2, x0);
    ui.Frames(20);
    for (auto& row : view->lists) EXPECT_FLOAT_EQ(row->rectTrans()->AnchoredPosition().x, 20.0f);
    // Empty list: nothing happens.
    std::vector<std::shared_ptr<ItemView>> none;
    view->lists.clear();
    view->PlayListAnmation(&none);
    // The row positions in another rectangle come through the interface camera.
    auto row = std::make_shared<Row>(view->Find("Rows/Row1"));
    glm::vec2 p = row->GetRecPosInScollView(view->Find("Rows"));
    EXPECT_NEAR(p.x, 20.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(row->GetRectHeight(), 80.0f);
    EXPECT_THROW(view->ListView::_path(), std::logic_error);
    view->DisposeFrom();
}

}  // namespace
