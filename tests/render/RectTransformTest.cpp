#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiLayout.h"

namespace {

using platform::Node;
using platform::RectTransform;

class RectTransformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetScreen({1080, 2340});  // 1.5x the reference width
        root = Node::Create("Canvas");
        canvas = platform::AttachRootCanvas(root.get());
    }
    std::shared_ptr<Node> root;
    platform::Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, RootCanvasKeepsReferenceWidthAndOnAShorterScreenItsHeight) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(canvas->CanvasSize().x, 720.0f);
    EXPECT_FLOAT_EQ(canvas->CanvasSize().y, 1560.0f);
    platform::SetScreen({1080, 2700});  // a taller phone: the canvas gets taller
    EXPECT_FLOAT_EQ(canvas->CanvasSize().y, 1800.0f);
    // A shorter one (16:9) keeps the reference height, and the canvas widens; a window a pixel
    // short of the reference shape keeps the width.
    platform::SetScreen({1080, 1920});
    EXPECT_FLOAT_EQ(canvas->CanvasSize().y, 1560.0f);
    EXPECT_FLOAT_EQ(canvas->CanvasSize().x, 877.5f);
    platform::SetScreen({435, 942});
    EXPECT_FLOAT_EQ(canvas->CanvasSize().x, 720.0f);
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheNode) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec2 expectPos, expectSize;
    };
    const Case cases[] = {
        // Centred 100 x 50.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {0, 0}, {100, 50}},
        // Top-left corner, pivot top-left, moved in by (10, -20).
        {{0, 1}, {0, 1}, {0, 1}, {200, 80}, {10, -20}, {-350, 760}, {200, 80}},
        // Stretched over the parent with a 20-unit inset.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {0, 0}, {680, 1520}},
        // Bottom strip, full width.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 120}, {0, 0}, {0, -780}, {720, 120}},
    };
    for (const auto& c : cases) {
        Node* n = root->AddChild("n");
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_FLOAT_EQ(n->LocalPosition().x, c.expectPos.x);
        EXPECT_FLOAT_EQ(n->LocalPosition().y, c.expectPos.y);
        EXPECT_FLOAT_EQ(rt->Size().x, c.expectSize.x);
        EXPECT_FLOAT_EQ(rt->Size().y, c.expectSize.y);
        n->Destroy();
    }
}

TEST_F(RectTransformTest, SetSizeAndPlainNodesInheritTheParentRect) {
    Node* plain = root->AddChild("MainUIRoot");  // interface roots carry no rect of their own
    Node* child = plain->AddChild("screen");
    auto* rt = child->AddComponent<RectTransform>();
    rt->StretchToParent();
    EXPECT_FLOAT_EQ(rt->Size().x, 720.0f);
    rt->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rt->SetSize({300, 200});
    EXPECT_FLOAT_EQ(rt->Size().x, 300.0f);
    rt->SetAnchoredPosition({-5000, -5000});  // hidden screens park their anchored position
    EXPECT_FLOAT_EQ(child->Position().x, root->TransformPoint({-5000, -5000, 0}).x);
    // The layout pass keeps children right when the screen changes.
    platform::SetScreen({1080, 2700});
    platform::LayoutCanvasTree(root.get());
    EXPECT_FLOAT_EQ(canvas->CanvasSize().y, 1800.0f);
}

}  // namespace
