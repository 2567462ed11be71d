// Scroll views: inertia, elastic edges, the recycling list and the snapping carousel.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/uikit/Carousel.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Text.h"
#include "tests/uikit/UiStage.h"

namespace {

using namespace uikit_test;

// Drives the scroll widgets with pointer steps and fixed 1/60 s frames, then checks where the
// content ends up. MakeScroll builds the view for the plain scroll and recycling list tests, while
// the carousel fixture further down builds its own nodes on the same stage. Pointer calls go
// straight to the input router, and time passes only through Step, so glides, springs and snaps
// advance only when a test steps them.
struct ScrollTest : ::testing::Test {
    UiStage stage;

    // A vertical scroll view 400 × 600 over a content 400 × `height` anchored at the top.
    template <typename T>
    T* MakeScroll(float height) {
        Node* scroll = stage.Panel(stage.canvas, "Scroll", {0, 0}, {400, 600});
        Node* viewport = stage.Panel(scroll, "Viewport", {0, 0}, {400, 600});
        viewport->AddComponent<Mask>();
        Node* content = stage.Panel(viewport, "Content", {0, 0}, {400, height}, false);
        auto* rt = content->GetComponent<RectTransform>();
        // Anchor and pivot at the top centre make content y 0 the top of the list, with larger
        // values further down. A height of 3000 in a 600 viewport ends at 3000 - 600 = 2400, the
        // limit used in the tests below.
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        // The component is added after the viewport and content exist, and neither is handed to
        // it, so the node names and nesting above are part of the setup.
        auto* sr = scroll->AddComponent<T>();
        sr->horizontal = false;
        stage.Layout();
        return sr;
    }

    // Drags from `from` by `dy` pixels over `frames` frames, stepping the widgets each frame.
    void Drag(glm::vec2 from, float dy, int frames) {
        stage.Press(from);
        for (int i = 1; i <= frames; ++i) {
            stage.Move(from + glm::vec2(0, dy * i / frames));
            stage.Step();
        }
        stage.Release(from + glm::vec2(0, dy));
    }
};

TEST_F(ScrollTest, AFlickGlidesOnAndComesToRest) {
    auto* sr = MakeScroll<ScrollRect>(3000);
    int stops = 0;
    sr->onInertiaStopped.AddListener([&] { ++stops; });
    Drag(UiStage::Screen({0, 0}), 200, 5);  // fast: 200 px in 5 frames
    const float released = sr->ContentPosition().y;
    EXPECT_NEAR(released, 200.0f, 0.5f);
    // The finger moves 40 px a frame, which is 2400 px a second. The bound is far lower, so the
    // measured velocity need not match the finger's exactly.
    EXPECT_GT(sr->Velocity().y, 1000.0f);
    stage.Step(30);
    const float later = sr->ContentPosition().y;
    EXPECT_GT(later, released + 300.0f);  // kept moving after the release
    // Ten seconds of frames, ample for the glide to die out. The stop event must fire once for the
    // whole glide, not on each frame at rest.
    stage.Step(600);
    EXPECT_EQ(sr->Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(stops, 1);
    const float rest = sr->ContentPosition().y;
    stage.Step(10);
    EXPECT_EQ(sr->ContentPosition().y, rest);
    EXPECT_LE(rest, 2400.0f + 0.5f);  // never left past the end
}

TEST_F(ScrollTest, WithoutInertiaItStopsAtTheRelease) {
    auto* sr = MakeScroll<ScrollRect>(3000);
    sr->inertia = false;
    Drag(UiStage::Screen({0, 0}), 200, 5);
    stage.Step(30);
    EXPECT_NEAR(sr->ContentPosition().y, 200.0f, 0.5f);
}

TEST_F(ScrollTest, PulledPastTheEdgeItStretchesAndSpringsBack) {
    auto* sr = MakeScroll<ScrollRect>(3000);
    // Pull down at the top: content would go below 0.
    Drag(UiStage::Screen({0, 0}), -300, 30);
    const float pulled = sr->ContentPosition().y;
    EXPECT_LT(pulled, -10.0f);
    EXPECT_GT(pulled, -300.0f);  // rubber band: less than the finger moved
    stage.Step(6);
    EXPECT_GT(sr->ContentPosition().y, pulled);  // on its way back
    stage.Step(120);
    EXPECT_NEAR(sr->ContentPosition().y, 0.0f, 0.01f);

    // The spring has brought the content back to 0, so the same pull starts from the top again and
    // now must not stretch at all.
    sr->movementType = ScrollRect::MovementType::Clamped;
    Drag(UiStage::Screen({0, 0}), -300, 30);
    EXPECT_NEAR(sr->ContentPosition().y, 0.0f, 0.01f);
}

TEST_F(ScrollTest, ContentSetFromOutsideDuringADragDoesNotJumpBack) {
    auto* sr = MakeScroll<ScrollRect>(3000);
    const glm::vec2 at = UiStage::Screen({0, 0});
    stage.Press(at);
    stage.Move(at + glm::vec2(0, 100));
    ASSERT_NEAR(sr->ContentPosition().y, 100.0f, 0.01f);
    sr->SetContentPosition({0, 500});
    stage.Move(at + glm::vec2(0, 120));
    // The drag goes on from the position set outside: 500 plus the 20 px moved since. Measured
    // from the original press it would jump back to 120.
    EXPECT_NEAR(sr->ContentPosition().y, 520.0f, 0.01f);
    stage.Release(at + glm::vec2(0, 120));
}

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
    auto* sr = MakeScroll<ScrollRect>(3000);
    const glm::vec2 over = UiStage::Screen({0, 0});
    stage.Wheel(over, -2.0f);  // towards the user: further down the list
    // One notch is worth 120 units, so two notches give 240, and the half notch back below gives
    // 240 - 60 = 180.
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 240.0f);
    stage.Wheel(over, 0.5f);
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 180.0f);
    stage.Wheel(over, 10.0f);  // never past the top
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 0.0f);
    stage.Wheel(over, -100.0f);  // nor past the end
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 2400.0f);
    stage.Step(60);
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 2400.0f);  // no glide or spring after a notch
    stage.Wheel(UiStage::Screen({0, 700}), 3.0f);       // outside the list: nothing
    EXPECT_FLOAT_EQ(sr->ContentPosition().y, 2400.0f);
}

TEST_F(ScrollTest, RecyclingListKeepsTheVisibleRowsWhileScrollingAThousand) {
    auto* list = MakeScroll<RecyclingList>(0);
    Node* content = list->Content();
    Node* proto = stage.Panel(content, "Item", {0, 0}, {400, 100});
    proto->AddChild("Label")->AddComponent<Text>();
    // The template lives inside the content, so it is switched off to keep it from showing as a
    // row of its own.
    proto->SetActive(false);
    list->itemTemplate.SetPath("Viewport/Content/Item");
    std::map<const Node*, int> bound;
    int binds = 0;
    // The listener has to be added before SetTotalCount, which already binds the first rows;
    // otherwise they would be missing from `bound` and `binds`.
    list->onBind.AddListener([&](Node* row, int index) {
        bound[row] = index;
        row->Find("Label")->GetComponent<Text>()->text = std::to_string(index);
        ++binds;
    });
    list->SetTotalCount(1000);
    // Six rows fill the viewport exactly, and the seventh covers a scroll position that cuts
    // through a row at both ends.
    const int visible = 600 / 100 + 1;
    EXPECT_EQ(list->VisibleCount(), visible);
    EXPECT_EQ(list->CreatedRowCount(), visible);
    EXPECT_EQ(binds, visible);
    EXPECT_FLOAT_EQ(list->ContentRect()->SizeDelta().y, 100000.0f);

    std::set<int> seenFirst;
    for (int frame = 0; frame < 430; ++frame) {
        // Each frame moves 2.375 rows, so the position seldom falls on a row boundary. The last
        // frames ask for more than the list has: 429 × 237.5 = 101887.5 against a content height
        // of 100000.
        list->SetContentPosition({0, frame * 237.5f});
        ASSERT_EQ(list->CreatedRowCount(), visible);
        // Every row shows its own index and sits where that index belongs.
        int first = 1 << 30;
        // Takes the lowest index over all the rows, since recycling may leave them in any order.
        // The starting value is above any index here.
        for (const auto& r : list->Rows()) {
            Node* n = r.node.Get();
            ASSERT_NE(n, nullptr);
            ASSERT_EQ(bound[n], r.index);
            EXPECT_FLOAT_EQ(n->GetComponent<RectTransform>()->AnchoredPosition().y, -100.0f * r.index);
            first = std::min(first, r.index);
        }
        // Frame 1 is at 237.5, so row 2 comes first. Near the end the first row stops at 1000 - 7
        // = 993, which keeps all seven rows filled.
        const int expectFirst =
            std::min(static_cast<int>(std::floor(frame * 237.5f / 100.0f)), 1000 - visible);
        ASSERT_EQ(first, expectFirst) << "frame " << frame;
        seenFirst.insert(first);
    }
    EXPECT_EQ(*seenFirst.rbegin(), 1000 - visible);
    // Only the rows scrolled in were bound again, never all of them every frame.
    EXPECT_LT(binds, 1200);
    // Switched off, scrolling rebinds nothing.
    list->SetUpdating(false);
    EXPECT_FALSE(list->UiWantsUpdate());
}

TEST_F(ScrollTest, ShortListsMakeOnlyTheRowsThereAre) {
    auto* list = MakeScroll<RecyclingList>(0);
    Node* proto = stage.Panel(list->Content(), "Item", {0, 0}, {400, 100});
    proto->SetActive(false);
    list->itemTemplate.SetPath("Viewport/Content/Item");
    list->SetTotalCount(3);
    // Three rows are fewer than the seven that would fit, so the total sets the limit. Going to 0
    // must then drop the rows already made.
    EXPECT_EQ(list->CreatedRowCount(), 3);
    list->SetTotalCount(0);
    EXPECT_EQ(list->CreatedRowCount(), 0);
}

// Adds a 720 wide carousel of ten 180 wide cells to the stage. LayoutCells places them 194 apart,
// which is where the positions in the tests come from, and it runs only after all the cells exist.
struct CarouselTest : ScrollTest {
    Carousel* carousel = nullptr;
    std::vector<Node*> cells;
    void SetUp() override {
        Node* node = stage.Panel(stage.canvas, "EquipList", {0, 0}, {720, 300});
        Node* viewport = stage.Panel(node, "Viewport", {0, 0}, {720, 300});
        viewport->AddComponent<Mask>();
        stage.Panel(viewport, "Content", {0, 0}, {0, 300}, false);
        for (int i = 0; i < 10; ++i)
            cells.push_back(
                stage.Panel(viewport->Find("Content"), "cell" + std::to_string(i), {0, 0}, {180, 180}));
        carousel = node->AddComponent<Carousel>();
        carousel->LayoutCells();
        stage.Layout();
    }
};

TEST_F(CarouselTest, AReleaseComesToRestWithTheNearestCellCentred) {
    std::vector<Node*> snapped;
    carousel->onSnapped.AddListener([&](Node* cell) { snapped.push_back(cell); });
    // Cell centres start at 97, 291, … from the content's left edge at the viewport's left.
    const glm::vec2 at = UiStage::Screen({0, 0});
    stage.Press(at);
    for (int i = 1; i <= 40; ++i) {
        stage.Move(at + glm::vec2(-5.0f * i, 0));  // slow: little glide
        stage.Step();
    }
    stage.Release(at + glm::vec2(-200, 0));
    // The glide after the release decides which cell is nearest, so the checks use the reported
    // cell rather than a fixed index. One report must cover both the glide and the easing.
    stage.Step(400);
    ASSERT_EQ(snapped.size(), 1u);
    EXPECT_FALSE(carousel->Centering());
    EXPECT_NEAR(carousel->OffsetFromMiddle(snapped[0]), 0.0f, 0.01f);
    EXPECT_EQ(snapped[0], carousel->NearestCell());
    // Centring on a tapped cell eases there and reports it.
    carousel->CenterOn(cells[5]);
    stage.Step(100);
    ASSERT_EQ(snapped.size(), 2u);
    EXPECT_EQ(snapped[1], cells[5]);
    EXPECT_NEAR(carousel->OffsetFromMiddle(cells[5]), 0.0f, 0.01f);
}

TEST_F(CarouselTest, AWheelNotchMovesOneCellAndSettlesCentred) {
    std::vector<Node*> snapped;
    carousel->onSnapped.AddListener([&](Node* cell) { snapped.push_back(cell); });
    carousel->CenterOn(cells[2]);
    stage.Step(100);
    // CenterOn reports its own snap, which has to be cleared so that the count below covers the
    // wheel notch alone.
    snapped.clear();
    stage.Wheel(UiStage::Screen({0, 0}), -1.0f);  // towards the user: the next cell
    stage.Step(100);
    ASSERT_EQ(snapped.size(), 1u);
    EXPECT_EQ(snapped[0], cells[3]);
    EXPECT_NEAR(carousel->OffsetFromMiddle(cells[3]), 0.0f, 0.01f);
}

TEST_F(CarouselTest, WrapKeepsTheContentInItsWindow) {
    carousel->wrap = true;
    carousel->movementType = ScrollRect::MovementType::Unrestricted;
    // Two cell widths in, -388, is the middle of the allowed window from -582 to -194.
    carousel->SetContentPosition({-2.0f * 194.0f, 0});
    const glm::vec2 at = UiStage::Screen({0, 0});
    stage.Press(at);
    for (int i = 1; i <= 60; ++i) {
        stage.Move(at + glm::vec2(-30.0f * i, 0));
        stage.Step();
        // Without wrapping, the drag would take the content to -388 - 1800 = -2188. Moving cells
        // round has to bring it back into the window on each frame, while the finger is still
        // down.
        ASSERT_GE(carousel->ContentPosition().x, -3.0f * 194.0f - 0.01f);
        ASSERT_LE(carousel->ContentPosition().x, -194.0f + 0.01f);
    }
    stage.Release(at + glm::vec2(-1800, 0));
    // Cells keep one width apart in their new sibling order.
    Node* content = carousel->Content();
    for (size_t i = 0; i + 1 < content->ChildCount(); ++i) {
        float a = content->Child(i)->GetComponent<RectTransform>()->AnchoredPosition().x;
        float b = content->Child(i + 1)->GetComponent<RectTransform>()->AnchoredPosition().x;
        EXPECT_FLOAT_EQ(b - a, 194.0f);
    }
    // The drag covers 1800 / 194, about 9.3 cells. A full round of ten would put cells[0] in front
    // again, so a longer drag could break this check.
    EXPECT_NE(content->Child(0), cells[0]);  // cells have moved round
}

}  // namespace
