// Drifting clouds: both pairs move at V and wrap round at the edges.
#include "effects/CloudAnim.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

TEST(CloudAnim, PairsStartAcrossTheWidthAndWrapAtTheEdges) {
    engine::Engine e;
    engine::Node* sky = e.sceneRoot().AddChild("Sky");
    sky->sizeDelta = {1000, 400};
    auto* clouds = sky->AddComponent<effects::CloudAnim>();
    engine::Node* r1 = sky->AddChild("r1");
    engine::Node* r2 = sky->AddChild("r2");
    engine::Node* l1 = sky->AddChild("l1");
    engine::Node* l2 = sky->AddChild("l2");
    clouds->r1 = r1;
    clouds->r2 = r2;
    clouds->l1 = l1;
    clouds->l2 = l2;
    e.Step();  // start: placed, then the first frame's move
    EXPECT_FLOAT_EQ(clouds->width, 1000);
    EXPECT_NEAR(r1->localPosition.x, 100.f / 60, 1e-3f);
    EXPECT_NEAR(r2->localPosition.x, -1000 + 100.f / 60, 1e-3f);
    EXPECT_NEAR(l1->localPosition.x, -100.f / 60, 1e-3f);
    EXPECT_NEAR(l2->localPosition.x, 1000 - 100.f / 60, 1e-3f);
    for (int i = 0; i < 589; ++i) e.Step();  // 590 frames: 983.3 units
    EXPECT_NEAR(r1->localPosition.x, 983.33f, 0.1f);
    EXPECT_NEAR(l1->localPosition.x, -983.33f, 0.1f);
    EXPECT_NEAR(r2->localPosition.x, -16.67f, 0.1f);
    for (int i = 0; i < 20; ++i) e.Step();
    // Past the edge: right-movers jump to the left edge and left-movers to the right.
    EXPECT_LT(r1->localPosition.x, -980);
    EXPECT_GT(l1->localPosition.x, 980);
    EXPECT_NEAR(r2->localPosition.x, 16.67f, 0.1f);
    EXPECT_NEAR(l2->localPosition.x, -16.67f, 0.1f);
}

TEST(CloudAnim, ANarrowRectMovesWithoutWrapping) {
    engine::Engine e;
    engine::Node* sky = e.sceneRoot().AddChild("Sky");
    sky->sizeDelta = {0.5f, 10};
    auto* clouds = sky->AddComponent<effects::CloudAnim>();
    engine::Node* r1 = sky->AddChild("r1");
    clouds->r1 = r1;
    for (int i = 0; i < 60; ++i) e.Step();
    EXPECT_NEAR(r1->localPosition.x, 100, 0.1f);
}

}  // namespace
