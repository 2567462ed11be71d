// The layout pass lays out only what changed, and what it leaves alone is where a full layout
// would put it.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "tests/uikit/UiStage.h"

namespace {

using namespace platform;
using uikit_test::UiStage;

// Checks the incremental layout pass in two ways: by how many nodes it visits and by where it
// leaves them. The tests build columns of rows on a stage made fresh for each test, run Pass() to
// settle the new nodes, then make an edit and pass again, so that the second count belongs to the
// edit alone. Expected positions are worked out from the 720 × 1560 canvas. The last test instead
// compares random edits with a full layout of the same tree.
class LayoutPass : public ::testing::Test {
  protected:
    // A stretched panel holding `rows` rows, each with a stretched fill and a corner badge.
    Node* Column(Node* parent, const std::string& name, int rows) {
        // The zero size delta means "exactly the parent's size" once the column is stretched, so
        // under the canvas it is 720 × 1560.
        Node* column = stage.Panel(parent, name, {0, 0}, {0, 0});
        column->GetComponent<RectTransform>()->StretchToParent();
        for (int i = 0; i < rows; ++i) {
            Node* row = stage.Panel(column, name + "Row" + std::to_string(i), {0, -40.0f * i}, {0, 36});
            auto* rt = row->GetComponent<RectTransform>();
            // The anchors span the parent's top edge, so a size delta of {0, 36} gives a row as
            // wide as the column and 36 high, with row i hanging 40 × i below the top. The x pivot
            // in the middle puts the right edge of a 720 wide row at local x 360.
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            Node* fill = stage.Panel(row, "Fill", {0, 0}, {0, 0});
            fill->GetComponent<RectTransform>()->StretchToParent();
            Node* badge = stage.Panel(row, "Badge", {-4, -4}, {20, 20});
            // Anchor and pivot share the top right corner, so the badge's local x is half the
            // row's width less 4.
            badge->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
            badge->GetComponent<RectTransform>()->SetPivot({1, 1});
        }
        return column;
    }
    // Runs one incremental pass and returns its visit count. The stats are those of the latest
    // pass, so canvasesPlaced has to be read before the next call.
    static int Pass() {
        UpdateUiLayout(SceneGraph::Instance());
        return LastLayoutStats().nodesVisited;
    }
    // Every node's local position under the canvas, by node.
    std::map<const Node*, glm::vec3> Positions() const {
        std::map<const Node*, glm::vec3> out;
        // The walk starts at the canvas itself, so its own position is in the map as well.
        std::vector<const Node*> stack{stage.canvas};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            out[n] = n->LocalPosition();
            for (const auto& c : n->Children()) stack.push_back(c.get());
        }
        return out;
    }
    // Leaves out the node itself, which is why callers add 1. A row has 2 nodes below it, a column
    // of three rows has 9.
    static int CountBelow(const Node* n) {
        int count = 0;
        for (const auto& c : n->Children()) count += 1 + CountBelow(c.get());
        return count;
    }

    UiStage stage;
};

TEST_F(LayoutPass, AFrameWithNothingChangedVisitsNoNode) {
    Column(stage.canvas, "Left", 20);
    // One column and 20 rows of three nodes each make 61.
    EXPECT_GT(Pass(), 60) << "the first pass lays out the new nodes";
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(LastLayoutStats().canvasesPlaced, 0);
    // Neither do moves of the node itself, colours or a new text: they are no layout.
    stage.canvas->FindDeep("LeftRow3")->GetComponent<RectTransform>()->SetAnchoredPosition({5, -120});
    stage.canvas->FindDeep("LeftRow4")->GetComponent<Image>()->color = {1, 0, 0, 1};
    EXPECT_EQ(Pass(), 0);
}

TEST_F(LayoutPass, AResizedNodeLaysOutItsOwnSubtreeOnly) {
    Node* left = Column(stage.canvas, "Left", 10);
    Column(stage.canvas, "Right", 10);
    Pass();
    Node* row = left->FindDeep("LeftRow2");
    row->GetComponent<RectTransform>()->SetSizeDelta({-100, 36});
    const int visited = Pass();
    // The row, its fill and its badge: 3 nodes. The column above, the sibling rows and the other
    // column must not be counted.
    EXPECT_EQ(visited, 1 + CountBelow(row));
    const UiRect fill = row->Find("Fill")->GetComponent<RectTransform>()->Rect();
    // The row's width is 720 - 100 = 620, so its right edge is 310 from its centred pivot.
    EXPECT_FLOAT_EQ(fill.width, 620.0f);
    EXPECT_FLOAT_EQ(row->Find("Badge")->LocalPosition().x, 310.0f - 4.0f);
}

TEST_F(LayoutPass, AMovedNodeIsLaidOutAgainstItsNewParent) {
    Node* left = Column(stage.canvas, "Left", 2);
    Node* box = stage.Panel(stage.canvas, "Box", {0, 0}, {200, 100});
    Pass();
    Node* row = left->FindDeep("LeftRow1");
    row->SetParent(box, false);
    Pass();
    EXPECT_FLOAT_EQ(row->Find("Fill")->GetComponent<RectTransform>()->Rect().width, 200.0f);
    EXPECT_FLOAT_EQ(row->Find("Badge")->LocalPosition().x, 100.0f - 4.0f);
    // The row keeps its offset of -40 but now hangs from the top of the box, which is 100 / 2 = 50
    // above the box's centre.
    EXPECT_FLOAT_EQ(row->LocalPosition().y, 50.0f - 40.0f);
}

TEST_F(LayoutPass, ANewScreenSizeLaysOutWhatDependsOnIt) {
    Node* left = Column(stage.canvas, "Left", 3);
    Pass();
    SetScreen({720, 1800});
    EXPECT_GT(Pass(), 0);
    EXPECT_EQ(LastLayoutStats().canvasesPlaced, 1);
    // Row 0 has no offset, so it sits at the canvas's top edge: 1800 / 2 = 900 above the centre.
    EXPECT_FLOAT_EQ(left->FindDeep("LeftRow0")->LocalPosition().y, 900.0f);
    SetScreen({720, 1560});
}

TEST_F(LayoutPass, AParkedSubtreeIsLeftAloneUntilItComesBack) {
    Node* left = Column(stage.canvas, "Left", 3);
    Pass();
    Node* row = left->FindDeep("LeftRow0");
    auto* rt = row->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(glm::vec2(kParkPosition));
    left->GetComponent<RectTransform>()->SetSizeDelta({-300, 0});
    const int visited = Pass();
    // The column has 9 nodes below it and the row 2, so 1 + 9 - 2 = 8. The parked row is itself
    // visited; only its two children are skipped.
    EXPECT_EQ(visited, 1 + CountBelow(left) - CountBelow(row)) << "nothing below the parked row";
    rt->SetAnchoredPosition({0, 0});
    // A plain move costs no visit, but leaving the park position must lay out the subtree, because
    // its children still have the sizes from before the column shrank to 720 - 300 = 420.
    EXPECT_EQ(Pass(), 1 + CountBelow(row));
    EXPECT_FLOAT_EQ(row->Find("Fill")->GetComponent<RectTransform>()->Rect().width, 420.0f);
    EXPECT_FLOAT_EQ(row->Find("Badge")->LocalPosition().x, 210.0f - 4.0f);
}

TEST_F(LayoutPass, ChangesOutsideTheSceneAreLaidOutWhenTheTreeComesBack) {
    Node* left = Column(stage.canvas, "Left", 2);
    Pass();
    // Taken out of the scene (a free root held here), changed two levels down, put back.
    std::shared_ptr<Node> held = Node::Create("Holder");
    // Adopt takes a shared pointer, and the local `held` keeps the detached tree alive until the
    // canvas adopts it again.
    held->Adopt(left->shared_from_this(), false);
    Node* row = left->FindDeep("LeftRow1");
    row->Find("Badge")->GetComponent<RectTransform>()->SetSizeDelta({40, 40});
    row->Find("Badge")->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    // This pass runs while the tree is outside the scene. It must not lose the badge's pending
    // change, which the pass after the return still has to lay out.
    Pass();
    stage.canvas->Adopt(left->shared_from_this(), false);
    Pass();
    // The badge is now anchored to the row's left edge, 720 / 2 = 360 left of the middle, and
    // still has its offset of -4.
    EXPECT_FLOAT_EQ(row->Find("Badge")->LocalPosition().x, -360.0f - 4.0f);
}

// Random edits, each followed by a pass: what the pass leaves is what a full layout gives.
TEST_F(LayoutPass, EditsLaidOutIncrementallyMatchAFullLayout) {
    std::vector<Node*> columns{Column(stage.canvas, "A", 6), Column(stage.canvas, "B", 6)};
    Node* box = stage.Panel(stage.canvas, "Box", {30, 40}, {300, 500});
    columns.push_back(Column(box, "C", 4));
    Pass();
    std::vector<Node*> nodes;
    for (Node* c : columns) {
        std::vector<RectTransform*> rts;
        c->GetComponentsInChildren(rts);
        for (RectTransform* rt : rts) nodes.push_back(rt->GetNode());
    }
    // The fixed seed repeats the same edits on each run of a build, so the step number in a
    // failure message can be reached again.
    std::mt19937 random(7);
    auto pick = [&] { return nodes[random() % nodes.size()]; };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int step = 0; step < 300; ++step) {
        Node* n = pick();
        auto* rt = n->GetComponent<RectTransform>();
        switch (random() % 6) {
            case 0:
                rt->SetSizeDelta({value(-50, 50), value(-50, 50)});
                break;
            case 1:
                rt->SetAnchors({value(0, 0.5f), value(0, 0.5f)}, {value(0.5f, 1), value(0.5f, 1)});
                break;
            case 2:
                rt->SetPivot({value(0, 1), value(0, 1)});
                break;
            case 3:
                rt->SetAnchoredPosition(random() % 3 == 0 ? glm::vec2(kParkPosition)
                                                          : glm::vec2(value(-9, 9), 0));
                break;
            case 4: {
                Node* to = pick();
                // A node can't go under itself or one of its own descendants, as that would make a
                // cycle; such a draw leaves the tree unchanged for this step.
                if (to != n && !to->IsChildOf(n)) n->SetParent(to, false);
                break;
            }
            default:
                SetScreen({720, random() % 2 ? 1560 : 1280});
                break;
        }
        Pass();
        // The copy has to be taken before LayoutCanvasTree, which writes its results into the same
        // nodes.
        const auto incremental = Positions();
        LayoutCanvasTree(stage.canvas);
        const auto full = Positions();
        for (const auto& [node, p] : full) {
            // A parked subtree is out of sight whatever its inside says.
            bool parked = false;
            // Starts at the parent: a parked node's own position is still compared, and only what
            // lies below it is skipped.
            for (const Node* a = node->Parent(); a && !parked; a = a->Parent()) {
                if (auto* art = a->GetComponent<RectTransform>()) parked = art->Parked();
            }
            if (parked) continue;
            ASSERT_NEAR(incremental.at(node).x, p.x, 1e-3f) << node->Name() << " after step " << step;
            ASSERT_NEAR(incremental.at(node).y, p.y, 1e-3f) << node->Name() << " after step " << step;
        }
    }
    SetScreen({720, 1560});
}

}  // namespace
