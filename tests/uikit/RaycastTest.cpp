// Touch hits: topmost by draw order, and the things that take a graphic out of the hit test.

#include <gtest/gtest.h>

#include "platform/uikit/Mask.h"
#include "platform/uikit/UiGeometry.h"
#include "tests/uikit/UiStage.h"

namespace {

using namespace uikit_test;

// Builds small panel trees on a fresh stage and asks the interface raycast which node a point
// lands on. Most checks go through HitName, which lays the canvas out again before it casts, so a
// change to the tree or to a component needs no separate layout call. It takes canvas units from
// the screen centre, and a miss comes back as an empty name. The last test leaves hits aside and
// checks the conversions between screen, local and world points.
struct RaycastTest : ::testing::Test {
    UiStage stage;
    std::string HitName(glm::vec2 canvasPoint) {
        stage.Layout();
        UiHit hit;
        return RaycastUi(UiStage::Screen(canvasPoint), hit) ? hit.node->Name() : "";
    }
};

TEST_F(RaycastTest, LaterSiblingAndChildrenAreOnTop) {
    Node* back = stage.Panel(stage.canvas, "Back", {0, 0}, {400, 400});
    stage.Panel(back, "BackChild", {100, 0}, {100, 100});
    stage.Panel(stage.canvas, "Front", {150, 0}, {100, 100});
    EXPECT_EQ(HitName({0, 0}), "Back");
    // BackChild spans x 50 to 150 and Front 100 to 200, so at 70 only Back and its child compete.
    EXPECT_EQ(HitName({70, 0}), "BackChild");
    EXPECT_EQ(HitName({150, 0}), "Front");  // a later sibling draws over the earlier subtree
    EXPECT_EQ(HitName({300, 300}), "");
    // Moving a sibling changes who is on top.
    back->SetAsLastSibling();
    EXPECT_EQ(HitName({150, 0}), "BackChild");
}

TEST_F(RaycastTest, SortedNestedCanvasDrawsAfterTheRest) {
    Node* low = stage.Panel(stage.canvas, "Low", {0, 0}, {200, 200});
    auto* c = low->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = 5;
    stage.Panel(stage.canvas, "High", {0, 0}, {200, 200});
    // Low is the earlier sibling and would lie under High; its own canvas with sorting order 5
    // lifts it above.
    EXPECT_EQ(HitName({0, 0}), "Low");
    std::vector<UiHit> all;
    RaycastAllUi(UiStage::Screen({0, 0}), all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].node->Name(), "Low");
    EXPECT_GT(all[0].order, all[1].order);
}

TEST_F(RaycastTest, OnlyDrawnTargetsUnderAnEnabledRaycasterAreHit) {
    stage.Panel(stage.canvas, "Under", {0, 0}, {300, 300});
    Node* top = stage.Panel(stage.canvas, "Top", {0, 0}, {300, 300});
    auto* image = top->GetComponent<Image>();
    ASSERT_EQ(HitName({0, 0}), "Top");

    // Each switch is put back before the next is tried, so Top drops out for one reason at a time.
    image->raycastTarget = false;
    EXPECT_EQ(HitName({0, 0}), "Under");
    image->raycastTarget = true;

    // The stage camera's culling mask holds only kLayerUI, so on another layer Top is not drawn.
    top->SetLayer(kLayerHideUI);
    EXPECT_EQ(HitName({0, 0}), "Under");
    top->SetLayer(kLayerUI);

    top->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "Under");
    top->SetActive(true);

    image->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "Under");
    image->SetEnabled(true);

    // A screen with its own raycaster: switched off, none of it takes touches.
    top->AddComponent<Canvas>();
    auto* raycaster = AttachRaycaster(top);
    EXPECT_EQ(HitName({0, 0}), "Top");
    raycaster->SetEnabled(false);
    // Under still answers because it belongs to the root canvas, whose raycaster stays on.
    EXPECT_EQ(HitName({0, 0}), "Under");
    // Transparent still counts: a see-through blocker blocks.
    raycaster->SetEnabled(true);
    image->color.a = 0.0f;
    EXPECT_EQ(HitName({0, 0}), "Top");
}

TEST_F(RaycastTest, MasksClipTheHitsOfTheirChildren) {
    Node* viewport = stage.Panel(stage.canvas, "Viewport", {0, 0}, {200, 200});
    viewport->AddComponent<Mask>();
    Node* row = stage.Panel(viewport, "Row", {0, 150}, {200, 200});  // half outside
    // The viewport covers y -100 to 100 and the row 50 to 250, so 90 lies in both and 150 only in
    // the row.
    EXPECT_EQ(HitName({0, 90}), "Row");
    EXPECT_EQ(HitName({0, 150}), "");  // outside the mask
    row->GetComponent<Image>()->maskable = false;
    EXPECT_EQ(HitName({0, 150}), "Row");
}

TEST_F(RaycastTest, ConversionsRoundTripThroughTheCamera) {
    Node* panel = stage.Panel(stage.canvas, "Panel", {120, -40}, {100, 60});
    stage.Layout();
    Camera* cam = UiCameraOf(panel);
    ASSERT_EQ(cam, stage.camera);
    glm::vec2 centre = RectScreenCenter(panel, cam);
    // Screen adds (360, 780) to a canvas point, so the panel centre (120, -40) lands on (480,
    // 740).
    EXPECT_NEAR(centre.x, 480.0f, 0.01f);
    EXPECT_NEAR(centre.y, 740.0f, 0.01f);
    glm::vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(panel, {500.0f, 760.0f}, cam, local));
    EXPECT_NEAR(local.x, 20.0f, 0.01f);
    EXPECT_NEAR(local.y, 20.0f, 0.01f);
    glm::vec3 world;
    ASSERT_TRUE(ScreenPointToWorldPointInRectangle(panel, {500.0f, 760.0f}, cam, world));
    glm::vec2 back = WorldToScreenPoint(cam, world);
    EXPECT_NEAR(back.x, 500.0f, 0.01f);
    EXPECT_NEAR(back.y, 760.0f, 0.01f);
    // The panel is 100 wide, so it ends at x 530: 525 is inside and 535 outside.
    EXPECT_TRUE(RectangleContainsScreenPoint(panel, {525.0f, 765.0f}, cam));
    EXPECT_FALSE(RectangleContainsScreenPoint(panel, {535.0f, 765.0f}, cam));
}

}  // namespace
