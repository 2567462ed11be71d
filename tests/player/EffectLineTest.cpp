/*
 * Checks how LineRebdererAni places the points of a LineRenderer on its own node: evenly spaced
 * after Start, then trailing the node as Tick runs. LineStage builds a node with both components
 * and sets the length and DingDian first, because Start and Tick read them.
 */
#include <gtest/gtest.h>

#include "platform/fx/LineRenderer.h"
#include "platform/scene/Node.h"
#include "player/LineRebdererAni.h"

namespace {

struct LineStage {
    // Declared first: members initialise in declaration order, and both components below are added
    // through this node.
    std::shared_ptr<platform::Node> node = platform::Node::Create("Arc");
    platform::fx::LineRenderer* line = node->AddComponent<platform::fx::LineRenderer>();
    LineRebdererAni* ani = node->AddComponent<LineRebdererAni>();

    explicit LineStage(int points) {
        node->SetPosition({1, 2, 3});
        ani->lengthOfLineRenderer = points;
        ani->DingDian = {0, 0, 3};
    }
};

TEST(EffectLineTest, StartsAsAStraightLineFromTheNode) {
    LineStage s(4);
    s.ani->Start();
    ASSERT_EQ(s.line->PositionCount(), 4);
    // DingDian is an offset from the node: (0, 0, 3) split over 4 points gives steps of 1, so z
    // runs 3, 4, 5, 6.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.line->GetPosition(i), glm::vec3(1, 2, 3 + i)) << i;
}

TEST(EffectLineTest, PointsChaseTheirLeaderAndJitterStaysBounded) {
    struct Case {
        const char* what;
        glm::vec3 suiJi;
        float maxOff;  // how far the last point may be from the straight line's end
    };
    const Case cases[] = {{"no jitter: converges", {0, 0, 0}, 0.01f},
                          {"jitter", {0.02f, 0.02f, 0.02f}, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineStage s(5);
        s.ani->SuiJi = c.suiJi;
        s.ani->Start();
        s.node->SetPosition({2, 2, 3});  // the node moves: the line follows it
        // Four seconds of frames, with the second argument as the running time.
        for (int i = 0; i < 240; ++i) s.ani->Tick(1.0f / 60.0f, i / 60.0f);
        EXPECT_EQ(s.line->GetPosition(0), glm::vec3(2, 2, 3));
        EXPECT_LT(glm::distance(s.line->GetPosition(4), glm::vec3(2, 2, 6)), c.maxOff);
    }
}

TEST(EffectLineTest, FollowTakesTheFarEndFromTheNodesFacing) {
    LineStage s(3);
    s.ani->Follow = true;
    s.ani->DingDianJuli = 2.0f;
    s.node->SetEulerAngles({0, 90, 0});  // facing +x
    // Start is not called here: Tick alone must set up the line and refresh DingDian.
    for (int i = 0; i < 300; ++i) s.ani->Tick(1.0f / 60.0f, 0.0f);
    EXPECT_NEAR(s.ani->DingDian.x, 2.0f, 1e-4f);
    EXPECT_NEAR(s.line->GetPosition(2).x, 3.0f, 0.02f);
}

TEST(EffectLineTest, OnePointStaysOnTheNodeAndAZeroSwaySpeedIsNudged) {
    LineStage s(1);
    s.ani->RaoDongSpeed = 0.0f;
    s.ani->Tick(0.1f, 1.0f);
    s.node->SetPosition({4, 5, 6});
    s.ani->Tick(0.1f, 1.2f);
    ASSERT_EQ(s.line->PositionCount(), 1);
    EXPECT_EQ(s.line->GetPosition(0), glm::vec3(4, 5, 6));

    LineStage two(2);
    two.ani->RaoDongSpeed = 0.0f;
    two.ani->PingPong = {0.1f, 0, 0};
    two.ani->Tick(0.1f, 1.0f);
    // Tick writes the nudged speed back into the field.
    EXPECT_FLOAT_EQ(two.ani->RaoDongSpeed, 0.001f);
}

}  // namespace
