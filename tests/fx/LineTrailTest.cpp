/*
 * Checks the ribbon geometry of lines and trails, and the rotation helper FromToRotation. Both
 * renderers turn their state into StripPoints through BuildPoints, and BuildStrip then widens each
 * point into two vertices facing a StripView. Line tests call these directly on a node outside the
 * scene, while trail tests need a node in the scene graph and fx::Update, since a trail gathers
 * its points over time. Trail emission is also governed by a global switch that the fixture resets
 * around each test.
 */
#include <gtest/gtest.h>

#include "platform/fx/FromToRotation.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"

namespace {

using namespace platform;
using namespace platform::fx;

// A perspective view ten units back on the z axis, looking along +z.
const StripView kFromBehind{{0, 0, -10}, {0, 0, 1}, false};

TEST(Line, PointsWidthAndColourRunAlongTheLength) {
    auto n = Node::Create("Line");
    auto* line = n->AddComponent<LineRenderer>();
    line->SetPositionCount(4);
    EXPECT_EQ(line->PositionCount(), 4);
    // Uneven spacing: width and colour follow distance, not the index.
    const glm::vec3 pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 4; ++i) line->SetPosition(i, pts[i]);
    line->SetPosition(9, {5, 5, 5});  // ignored
    EXPECT_EQ(line->GetPosition(3), pts[3]);
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0.0f));
    line->SetWidth(0.4f, 0.0f);
    line->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    std::vector<StripPoint> points;
    line->BuildPoints(points);
    ASSERT_EQ(points.size(), 4u);
    // The line is 4 units long and point 1 lies 1 unit in, so its share is 0.25 and its width 0.4
    // * 0.75 = 0.3. Going by index would give 0.4 * 2/3, about 0.27. Point 2 lies 2 units in, so
    // its alpha is half.
    EXPECT_NEAR(points[1].width, 0.3f, 1e-5f);
    EXPECT_NEAR(points[2].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(points[3].u, 1.0f, 1e-5f);  // stretched
    EXPECT_NEAR(points[1].u, 0.25f, 1e-5f);
    std::vector<StripVertex> verts;
    BuildStrip(points, kFromBehind, verts);
    ASSERT_EQ(verts.size(), 8u);
    // Facing a viewer on the z axis, the ribbon widens along y, half the width each way.
    EXPECT_NEAR(std::abs(verts[0].position.y - verts[1].position.y), 0.4f, 1e-5f);
    // Each point yields two neighbouring vertices, so vertex 2 belongs to point 1.
    EXPECT_NEAR(verts[2].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(verts[2].position.z, 0.0f, 1e-5f);
    // Tiled, u counts world units along the line instead of running from 0 to 1, so the end is at
    // 4.
    line->textureMode = TextureMode::Tile;
    line->BuildPoints(points);
    EXPECT_NEAR(points[3].u, 4.0f, 1e-5f);
    // Local points follow the node.
    line->useWorldSpace = false;
    n->SetPosition({0, 10, 0});
    line->BuildPoints(points);
    EXPECT_NEAR(points[0].position.y, 10.0f, 1e-5f);
    // A single point has no direction to widen across, so BuildPoints empties the vector, dropping
    // what the last call left in it.
    line->SetPositionCount(1);
    line->BuildPoints(points);
    EXPECT_TRUE(points.empty());
}

TEST(Line, AnOrthographicViewFacesEveryPointTheSameWay) {
    std::vector<StripPoint> points{{{0, 0, 0}, 2.0f}, {{0, 1, 0}, 2.0f}, {{0, 2, 5}, 2.0f}};
    std::vector<StripVertex> verts;
    // A parallel view has no eye point, so its forward direction alone decides the facing. The
    // last point steps 5 units in depth, yet each side still lies half the width of 2 from the
    // centre, along x.
    BuildStrip(points, {{}, {0, 0, 1}, true}, verts);
    ASSERT_EQ(verts.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(verts[2 * i].position.x), 1.0f, 1e-5f);
}

// One trail on a scene node, with a point lifetime of 0.5 s and a spacing of 0.5 units. The scene
// graph owns the node, so both pointers are dead once TearDown has cleared it.
class Trail : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneGraph::Instance().Clear();
        node = SceneGraph::Instance().CreateRoot("Weapon");
        trail = node->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
        trail->colorGradient = Gradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0});
        trail->widthCurve = Curve::Linear(1.0f, 0.2f);
        fx::SetTrailEmission(true);
    }
    void TearDown() override {
        // The switch is global, so a test that leaves it off would silence the trails of later
        // tests.
        fx::SetTrailEmission(true);
        SceneGraph::Instance().Clear();
    }
    // The node moves before the step, so each update sees the new position.
    void Move(int frames, glm::vec3 step) {
        for (int i = 0; i < frames; ++i) {
            node->Translate(step, Space::World);
            fx::Update(0.1f);
        }
    }
    Node* node = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trail, PointsAreLaidByDistanceAndAgeOut) {
    Move(1, {0, 0, 0});
    // The first point is laid at once, without any distance covered.
    EXPECT_EQ(trail->PointCount(), 1);
    Move(4, {0.2f, 0, 0});  // 0.8 units: one more point once 0.5 is passed
    EXPECT_EQ(trail->PointCount(), 2);
    Move(20, {1.0f, 0, 0});  // fast: a point every frame, each living 0.5 s
    EXPECT_EQ(trail->PointCount(), 5);
    std::vector<StripPoint> points;
    trail->BuildPoints(points);
    ASSERT_EQ(points.size(), 5u);  // the head sits on the newest point
    std::vector<StripVertex> verts;
    BuildStrip(points, kFromBehind, verts);
    EXPECT_EQ(verts.size(), 10u);
    // Fading: the head is solid and wide, the tail nearly gone and thin.
    EXPECT_NEAR(points.front().color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(points.front().width, 1.0f, 1e-5f);
    // Alpha runs from 1 to 0 and width from 1 to 0.2, so both bounds mean the tail is more than
    // three quarters along: 1 - 0.75 = 0.25 and 1 - 0.8 * 0.75 = 0.4.
    EXPECT_LT(points.back().color.a, 0.25f);
    EXPECT_LT(points.back().width, 0.4f);
    for (size_t i = 1; i < points.size(); ++i) EXPECT_LT(points[i].color.a, points[i - 1].color.a);
}

TEST_F(Trail, TheGlobalSwitchAndTheOwnFlagStopNewPoints) {
    Move(3, {1, 0, 0});
    EXPECT_EQ(trail->PointCount(), 3);
    fx::SetTrailEmission(false);
    EXPECT_FALSE(trail->LaysPoints());
    Move(4, {1, 0, 0});
    // After four more frames the three points are about 0.6, 0.5 and 0.4 s old, and the 0.5 s
    // lifetime leaves the youngest.
    EXPECT_EQ(trail->PointCount(), 1);  // the old ones age out, no new ones
    Move(5, {1, 0, 0});
    EXPECT_EQ(trail->PointCount(), 0);
    fx::SetTrailEmission(true);
    // The trail's own flag blocks new points even with the global switch on, so both must be on to
    // lay any.
    trail->emitting = false;
    Move(2, {1, 0, 0});
    EXPECT_EQ(trail->PointCount(), 0);
    trail->emitting = true;
    Move(2, {1, 0, 0});
    EXPECT_EQ(trail->PointCount(), 2);
    // Coming back from inactive, the trail starts afresh where the node is.
    node->SetActive(false);
    // The step has to run while the node is inactive for the trail to notice. The two old points
    // would be just 0.3 and 0.2 s old at the end, so a count of 1 shows they were dropped and did
    // not age out.
    fx::Update(0.1f);
    node->SetPosition({100, 0, 0});
    node->SetActive(true);
    fx::Update(0.1f);
    ASSERT_EQ(trail->PointCount(), 1);
    EXPECT_EQ(trail->Points()[0].position, glm::vec3(100, 0, 0));
}

}  // namespace

namespace {

TEST(FromToRotation, TurnsForwardOntoAnyDirection) {
    using platform::fx::FromToRotation;
    // The first target equals the start direction and the last is its exact opposite; in both the
    // cross product is zero and gives no axis to turn about. Some targets are not unit length, so
    // only their direction may count.
    const glm::vec3 targets[] = {{0, 0, 1}, {1, 0, 0}, {0, -3, 0}, {1, 2, -2}, {0, 0, -5}};
    for (const glm::vec3& t : targets) {
        glm::quat q = FromToRotation({0, 0, 1}, t);
        glm::vec3 turned = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(turned, glm::normalize(t)), 0.0f, 1e-5f) << t.x << "," << t.y << "," << t.z;
        EXPECT_NEAR(glm::length(q * glm::vec3(0.3f, 0.4f, 0.0f)), 0.5f, 1e-5f);  // lengths kept
    }
    // A zero target has no direction, and the result is then the identity rotation.
    glm::quat none = FromToRotation({0, 0, 1}, {0, 0, 0});
    EXPECT_EQ(none * glm::vec3(1, 2, 3), glm::vec3(1, 2, 3));
}

}  // namespace
