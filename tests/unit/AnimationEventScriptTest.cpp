// Timed events on a panel's opening clip and its rewind when hidden.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "presentation/AnimationEventScript.h"

using presentation::AnimationEventScript;

namespace {

// Builds a panel with a half-second opening clip and records the log, since the script's timed
// events are observed through the lines it writes. At 60 steps a second the clip lasts 30 frames
// and its middle falls at frame 15.
class AnimationEventScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
        hook = engine::AddLogHook([this](engine::LogType, const std::string& m) { logs.push_back(m); });
        panel = engine->sceneRoot().AddChild("Panel");
        // The panel stays hidden while it is put together, so the clip is in place and automatic
        // playing is off before the script is first shown. The tests can then choose the moment of
        // Play().
        panel->SetActive(false);
        auto clip = std::make_shared<engine::AnimationClip>("open");
        clip->AddCurve("", engine::AnimProperty::ScaleX, {{0, 0.2f}, {0.5f, 1}});
        anim = panel->AddComponent<engine::Animation>();
        anim->clip = clip;
        anim->playAutomatically = false;
        anim->AddClip(clip);
        script = panel->AddComponent<AnimationEventScript>();
        panel->SetActive(true);
        engine->Step();
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is. Taking it out
        // before the engine also keeps lines logged during engine teardown out of logs.
        engine::RemoveLogHook(hook);
        engine.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // Keeps just the start, half and end lines, in the order logged. Other lines the script writes
    // stay in logs and are searched for directly.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (auto& l : logs)
            if (l == "开始播放动画" || l == "动画播放了一半" || l == "播放动画完毕") out.push_back(l);
        return out;
    }

    std::unique_ptr<engine::Engine> engine;
    // These three point into the scene owned by the engine and must not be used once the panel is
    // destroyed or the engine reset.
    engine::Node* panel = nullptr;
    engine::Animation* anim = nullptr;
    AnimationEventScript* script = nullptr;
    std::vector<std::string> logs;
    int hook = 0;
};

TEST_F(AnimationEventScriptTest, StartHalfAndEndFireInOrderAndTheEndIsReported) {
    int ended = 0;
    script->onAnimationEnd.AddListener([&ended] { ++ended; });
    EXPECT_FLOAT_EQ(script->GetAnimationLength(), 0.5f);
    script->Play();
    // Ten frames are about 0.17 s, short of the half event at 0.25 s. The next thirty bring the
    // total to about 0.67 s, past the end at 0.5 s.
    Frames(10);
    EXPECT_EQ(Events(), (std::vector<std::string>{"开始播放动画"}));
    Frames(30);
    EXPECT_EQ(Events(), (std::vector<std::string>{"开始播放动画", "动画播放了一半", "播放动画完毕"}));
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(panel->localScale.x, 1.f);
}

TEST_F(AnimationEventScriptTest, HiddenAndShownAgainStartsFromTheFirstFrame) {
    script->Play();
    Frames(40);
    ASSERT_FLOAT_EQ(panel->localScale.x, 1.f);
    panel->SetActive(false);
    // No frame is stepped after hiding, so the rewind to the first key, 0.2, has to happen within
    // SetActive(false) itself.
    EXPECT_FLOAT_EQ(panel->localScale.x, 0.2f);
    EXPECT_FALSE(script->state->enabled);
    panel->SetActive(true);
    // Cleared after the panel is shown again, so the line searched for below must come from Play()
    // and not from the activation.
    logs.clear();
    script->Play();
    EXPECT_TRUE(std::find(logs.begin(), logs.end(), "开启动画") != logs.end());
    Frames(40);
    EXPECT_EQ(Events(), (std::vector<std::string>{"开始播放动画", "动画播放了一半", "播放动画完毕"}));
}

TEST_F(AnimationEventScriptTest, DestroyingRemovesTheEventsFromTheClip) {
    // Taken before the panel is destroyed, because script goes with its node and cannot be read
    // afterwards.
    auto clip = script->clip;
    EXPECT_EQ(clip->events().size(), 3u);
    engine::Node::Destroy(panel);
    Frames(1);
    EXPECT_TRUE(clip->events().empty());
    EXPECT_TRUE(std::find(logs.begin(), logs.end(), "清除所有事件") != logs.end());
}

}  // namespace
