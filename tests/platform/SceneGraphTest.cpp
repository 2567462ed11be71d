/*
 * Builds small node trees and checks how transforms, layers, activity and lifetime pass from
 * parent to child, then how the scene graph and the camera use those nodes. The node tests own
 * their trees through a local root. The scene test works on the shared SceneGraph instance, so it
 * clears the graph before and after itself. The camera test sets the screen size first, because
 * its pixel expectations depend on it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/device/Device.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

namespace {

using platform::Node;

// Compares axis by axis with an absolute tolerance: eps bounds each component, not the distance
// between the points. Both vectors are printed on failure.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Node, WorldTransformFollowsParentsAndReparentingKeepsWhatWasAsked) {
    auto root = Node::Create("root");
    Node* a = root->AddChild("a");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale(2.0f);
    Node* b = a->AddChild("b");
    b->SetLocalPosition({0, 0, 1});
    // y by 90 turns +z into +x; scale 2 doubles it.
    ExpectNear(b->Position(), {12, 0, 0});
    a->SetLocalPosition({0, 5, 0});  // a child's cached world matrix must follow
    ExpectNear(b->Position(), {2, 5, 0});

    Node* c = root->AddChild("c");
    c->SetLocalPosition({-3, 0, 0});
    // With true the world position is kept and the local one is worked out again: (2, 5, 0) minus
    // the new parent's (-3, 0, 0) gives (5, 5, 0), as c has no rotation or scale.
    b->SetParent(c, true);
    ExpectNear(b->Position(), {2, 5, 0});
    ExpectNear(b->LocalPosition(), {5, 5, 0});
    // With false the local numbers stay as they are, so the node moves in the world along with its
    // new parent.
    b->SetParent(a, false);
    ExpectNear(b->LocalPosition(), {5, 5, 0});
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(c->ChildCount(), 0u);
}

TEST(Node, EulerAnglesRoundTripInTheAuthoredConvention) {
    auto n = Node::Create();
    // The x angles stay well below 90, where a rotation has a single reading with all angles from
    // 0 up to 360, so the same three numbers must come back.
    for (glm::vec3 e :
         {glm::vec3(10, 0, 0), glm::vec3(16, 270, 270), glm::vec3(0, 20, 0), glm::vec3(30, 45, 60)}) {
        n->SetLocalEulerAngles(e);
        ExpectNear(n->LocalEulerAngles(), e, 1e-2f);
    }
    // z first, then x, then y: (90, 0, 90) maps +x to +y... then x-rotation sends it to +z.
    n->SetLocalEulerAngles({90, 0, 90});
    // Checked by direction instead of by angles: with x at 90 the y and z turns act about the same
    // axis, so many pairs of angles describe this rotation.
    ExpectNear(n->TransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST(Node, PathsSiblingsDestroyAndHandles) {
    auto root = Node::Create("root");
    Node* panel = root->AddChild("Panel");
    Node* first = panel->AddChild("Btn");
    Node* second = panel->AddChild("Text");
    first->AddChild("Label");
    // Paths start below the node that is asked, so root's own name is not part of them, and an
    // empty path means the node itself.
    EXPECT_EQ(root->Find("Panel/Btn/Label"), first->Child(0));
    EXPECT_EQ(root->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root->Find(""), root.get());

    // Moving Text to index 0 pushes Btn to 1; SetAsLastSibling then restores the first order.
    second->SetSiblingIndex(0);
    EXPECT_EQ(second->SiblingIndex(), 0);
    EXPECT_EQ(first->SiblingIndex(), 1);
    second->SetAsLastSibling();
    EXPECT_EQ(panel->Child(1), second);

    // The handles are taken while both nodes are alive. After Destroy only they can still tell
    // that the nodes are gone, so the raw pointer is not used again.
    platform::NodeHandle label = root->Find("Panel/Btn/Label")->Handle();
    platform::NodeHandle btn = first->Handle();
    ASSERT_TRUE(label);
    first->Destroy();
    EXPECT_FALSE(btn);
    EXPECT_FALSE(label);  // the subtree goes with it
    EXPECT_EQ(label.Get(), nullptr);
    EXPECT_EQ(panel->ChildCount(), 1u);

    second->Park();
    ExpectNear(second->Position(), platform::kParkPosition);
    // Switching off a parent leaves the child's own flag set; only the hierarchy query takes the
    // ancestors into account.
    panel->SetActive(false);
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_FALSE(second->ActiveInHierarchy());
}

TEST(Node, LayersRecursiveWithKeptSubtrees) {
    auto root = Node::Create("Weapon");
    Node* line = root->AddChild("Line");
    Node* lineChild = line->AddChild("Tip");
    Node* body = root->AddChild("Body");
    line->SetLayer(3);
    lineChild->SetLayer(3);
    // A listed name keeps the whole subtree out of the change: Tip stays on layer 3 although only
    // Line is named.
    root->SetLayerRecursive(10, {"Line"});
    EXPECT_EQ(root->Layer(), 10);
    EXPECT_EQ(body->Layer(), 10);
    EXPECT_EQ(line->Layer(), 3);
    EXPECT_EQ(lineChild->Layer(), 3);
}

TEST(SceneGraph, FindsByPathAndNameAndKeepsPersistentRootsAcrossLoads) {
    auto& g = platform::SceneGraph::Instance();
    g.Clear();
    Node* main = g.CreateRoot("MainScript");
    main->AddChild("UICamera")->AddChild("Canvas");
    Node* old = g.CreateRoot("OldScene");
    old->AddChild("ColorChange");
    // Must come before the load: roots that are not marked, such as OldScene, are gone once the
    // new scene is in.
    g.DontDestroyOnLoad(main);
    EXPECT_EQ(g.FindByPath("MainScript/UICamera/Canvas"), main->Find("UICamera/Canvas"));
    // Find takes a bare name and reaches below the roots, while FindByPath starts at a root's
    // name.
    EXPECT_EQ(g.Find("UICamera"), main->Child(0));
    EXPECT_NE(g.Find("ColorChange"), nullptr);

    g.RegisterScene("Moon",
                    [](platform::SceneGraph& graph) { graph.CreateRoot("Moon")->AddChild("ColorChange"); });
    auto op = g.LoadSceneAsync("Moon");
    ASSERT_TRUE(op);
    // The load gets up to three updates to finish. The bound turns a load that never ends into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 3 && !op->isDone; ++i) g.Update();
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(g.FindByPath("OldScene"), nullptr);
    EXPECT_NE(g.FindByPath("MainScript/UICamera/Canvas"), nullptr);
    EXPECT_NE(g.FindByPath("Moon/ColorChange"), nullptr);
    EXPECT_EQ(g.ActiveSceneName(), "Moon");
    // A scene name that was never registered gives null, not an operation that fails later.
    EXPECT_EQ(g.LoadSceneAsync("NoSuchScene"), nullptr);
    g.Clear();
}

TEST(Camera, WorldScreenAndViewportConversionsRoundTrip) {
    platform::SetScreen({720, 1560});
    auto rig = Node::Create("CameraParent");
    rig->SetPosition({25, 4, 0.5f});
    Node* camNode = rig->AddChild("MainCamera");
    camNode->SetLocalPosition({0, -1, -2});
    camNode->SetLocalEulerAngles({10, 0, 0});
    auto* cam = camNode->AddComponent<platform::Camera>();
    cam->fieldOfView = 90.0f;

    // A point straight ahead lands in the middle of the screen.
    glm::vec3 ahead = camNode->Position() + camNode->Forward() * 10.0f;
    glm::vec3 screen = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(screen.x, 360.0f, 0.01f);
    EXPECT_NEAR(screen.y, 780.0f, 0.01f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-3f);

    // The z of a screen or viewport point carries the depth along the view direction, 10 for the
    // point above. Without it the way back could not tell points on the same ray apart, so the
    // samples lie at different depths.
    for (glm::vec3 p :
         {glm::vec3(23.6f, 1.0f, 4.6f), glm::vec3(26.4f, 2.7f, 30.0f), glm::vec3(25, 2.1f, 2.8f)}) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
        glm::vec3 v = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f);
    }
    // Lanes to the right of the camera appear to the right on screen (+x is right).
    EXPECT_GT(cam->WorldToScreenPoint({26.4f, 2, 4.6f}).x, cam->WorldToScreenPoint({23.6f, 2, 4.6f}).x);

    platform::Ray ray = cam->ScreenPointToRay({360, 780});
    ExpectNear(ray.direction, camNode->Forward(), 1e-4f);

    auto uiNode = Node::Create("UICamera");
    auto* ui = uiNode->AddComponent<platform::Camera>();
    ui->projection = platform::Camera::Projection::Orthographic;
    // Half the visible height: 1560 / 2 = 780, so one world unit covers one pixel. With the camera
    // at (360, 780, -10) the world origin falls on screen corner (0, 0) at depth 10.
    ui->orthographicSize = 780.0f;
    uiNode->SetPosition({360, 780, -10});
    ExpectNear(ui->WorldToScreenPoint({0, 0, 0}), {0, 0, 10}, 1e-2f);
    ExpectNear(ui->ScreenToWorldPoint({720, 1560, 10}), {720, 1560, 0}, 1e-2f);
}

}  // namespace
