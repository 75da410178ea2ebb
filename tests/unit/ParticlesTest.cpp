/*
 * Drives ParticleBurst on a real engine with a manual clock of 1/60 s per step, so particle values
 * can be worked out from frame counts. The tests follow a burst from emission to death, compare
 * two bursts drawn from the same seed, and hide and show the node to see the particles cleared and
 * the effect restarted.
 */
#include "engine/Particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/Random.h"

using namespace engine;

namespace {

class ParticlesFixture : public ::testing::Test {
protected:
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    Node* node = engine.sceneRoot().AddChild("fx");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST_F(ParticlesFixture, BurstFliesFallsFadesAndDies) {
    auto* fx = node->AddComponent<ParticleBurst>();
    fx->count = 12;
    fx->duration = 0.1f;
    fx->lifetimeMin = fx->lifetimeMax = 0.5f;
    fx->speedMin = fx->speedMax = 100;
    fx->spread = 0;  // straight up
    fx->gravity = {0, -1000};
    fx->startSize = 20;
    fx->endSize = 0;
    Frames(15);  // a quarter second
    ASSERT_EQ(fx->aliveCount(), 12u);
    // Half of the 0.5 s lifetime has passed: velocity is 100 - 250 = -150, size is halfway from 20
    // to 0, and alpha has halved.
    for (auto& p : fx->particles()) {
        EXPECT_NEAR(p.velocity.x, 0, 1e-3);
        EXPECT_NEAR(p.velocity.y, 100 - 1000 * 0.25f, 0.1f);
        EXPECT_NEAR(p.size, 10, 0.01f);
        EXPECT_NEAR(p.color.a, 0.5f, 0.001f);
    }
    EXPECT_FALSE(fx->isEmitting());
    // 31 frames make about 0.517 s, just past the lifetime.
    Frames(16);
    EXPECT_EQ(fx->aliveCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticlesFixture, SameSeedSameParticlesInsideTheCone) {
    auto burst = [this](Node* n) {
        auto* fx = n->AddComponent<ParticleBurst>();
        fx->playOnShow = false;
        fx->direction = 0;
        fx->spread = 90;
        // Reseeding right before each Play gives both bursts the same random sequence.
        Random::Get().Seed(7);
        fx->Play();
        return fx;
    };
    auto* a = burst(node);
    auto* b = burst(engine.sceneRoot().AddChild("fx2"));
    ASSERT_EQ(a->aliveCount(), 20u);
    for (size_t i = 0; i < a->aliveCount(); ++i) {
        const Vec2 v = a->particles()[i].velocity;
        EXPECT_EQ(v, b->particles()[i].velocity);
        float deg = std::atan2(v.y, v.x) * 180 / kPi;
        // A spread of 90 degrees means 45 to either side of the direction.
        EXPECT_LE(std::fabs(deg), 45.001f);
        EXPECT_GE(v.Length(), 99.9f);
        EXPECT_LE(v.Length(), 300.1f);
    }
}

TEST_F(ParticlesFixture, HidingClearsAndShowingPlaysAgain) {
    auto* fx = node->AddComponent<ParticleBurst>();
    fx->count = 5;
    fx->rate = 60;  // one more each frame while the stream runs
    Frames(10);
    // 5 from the burst plus 10 streamed.
    EXPECT_EQ(fx->aliveCount(), 15u);
    node->SetActive(false);
    EXPECT_EQ(fx->aliveCount(), 0u);
    EXPECT_FALSE(fx->isPlaying());
    node->SetActive(true);
    EXPECT_EQ(fx->aliveCount(), 5u);
}

}  // namespace
