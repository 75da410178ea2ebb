/*
 * Checks curve evaluation and the playing of animation clips against a clock that moves by a fixed
 * sixtieth of a second. A test builds a clip with events or curves, attaches it to a node, steps
 * the engine a counted number of frames, and compares the fired event names or the sampled node
 * values. Frame counts therefore translate directly into clip time: 30 frames are half a second at
 * speed 1. The last tests change the animation from inside its own event handler, where the
 * running pass must notice that it has been stopped or destroyed.
 */
#include "engine/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"

using namespace engine;

namespace {

// Between keys a linear curve interpolates: 0.25 of the way from 0 to 10 is 2.5. A stepped curve
// holds the earlier key, so 0.99 still gives 0 and 1.5 gives 10. Times outside the keys take the
// nearest end value.
TEST(AnimationCurve, LinearSteppedAndClamped) {
    AnimationCurve lin{"", AnimProperty::PositionX, {{0, 0}, {1, 10}, {2, 0}}, false};
    AnimationCurve step = lin;
    step.stepped = true;
    AnimationCurve active{"", AnimProperty::Active, {{0, 1}, {1, 0}}, false};  // always stepped
    struct Case {
        const AnimationCurve* c;
        float t, want;
    } cases[] = {
        {&lin, -1, 0},   {&lin, 0.25f, 2.5f}, {&lin, 1, 10},    {&lin, 1.5f, 5},   {&lin, 9, 0},
        {&step, 0.99f, 0}, {&step, 1, 10},    {&step, 1.5f, 10}, {&active, 0.9f, 1}, {&active, 1, 0},
    };
    for (auto& k : cases) EXPECT_FLOAT_EQ(k.c->Evaluate(k.t), k.want) << k.t;
}

class AnimationFixture : public ::testing::Test {
protected:
    // Must stay the first member: node and anim are initialised from it, and members are
    // initialised in the order they are declared.
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    Node* node = engine.sceneRoot().AddChild("panel");
    Animation* anim = node->AddComponent<Animation>();
    std::vector<std::string> fired;

    // Events are added in the order given, which some tests deliberately leave unsorted. A length
    // of 0 leaves the length to the curves.
    std::shared_ptr<AnimationClip> Clip(WrapMode w, float length, std::vector<std::pair<float, std::string>> events) {
        auto c = std::make_shared<AnimationClip>("open");
        c->wrapMode = w;
        c->length = length;
        for (auto& [t, name] : events) c->AddEvent({t, name});
        return c;
    }
    void Use(std::shared_ptr<AnimationClip> c) {
        anim->clip = std::move(c);
        anim->eventHandler = [this](const std::string& name) { fired.push_back(name); };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    using Names = std::vector<std::string>;
};

TEST_F(AnimationFixture, EventsFireOnceEachIncludingTheEnd) {
    // End is listed before Start to show that events fire by time, not by the order they were
    // added.
    Use(Clip(WrapMode::Once, 1, {{1, "End"}, {0, "Start"}, {0.5f, "Half"}}));
    Frames(30);
    EXPECT_EQ(fired, (Names{"Start", "Half"}));
    EXPECT_TRUE(anim->IsPlaying("open"));
    Frames(60);
    EXPECT_EQ(fired, (Names{"Start", "Half", "End"}));
    EXPECT_FALSE(anim->isPlaying());
    // Played again: from the first frame, every event once more.
    anim->Play();
    Frames(90);
    EXPECT_EQ(fired.size(), 6u);
}

TEST_F(AnimationFixture, OneFrameCrossingSeveralEventsFiresThemInOrder) {
    Use(Clip(WrapMode::Once, 1, {{0.3f, "c"}, {0.1f, "a"}, {0.2f, "b"}, {0.9f, "late"}}));
    Frames(1);  // starts, 1/60 s in
    // At 30 times speed a frame covers 30/60 = 0.5 s, taking the clip from about 0.02 to 0.52 s.
    // That crosses a, b and c but stops short of the event at 0.9.
    anim->defaultState()->speed = 30;  // the next frame covers half a second of clip
    Frames(1);
    EXPECT_EQ(fired, (Names{"a", "b", "c"}));
}

// Loop reaches its third start at 2 s and stops before the half event at 2.5 s. PingPong fires the
// end event once at the turn, then meets h and s again on the way back. ClampForever fires nothing
// more after its end.
TEST_F(AnimationFixture, LoopAndPingPongFireAtEveryPass) {
    struct Case {
        WrapMode mode;
        int frames;
        Names want;
    } cases[] = {
        {WrapMode::Loop, 140, {"s", "h", "e", "s", "h", "e", "s"}},  // 2.33 s
        {WrapMode::PingPong, 130, {"s", "h", "e", "h", "s"}},         // there, back, and on
        {WrapMode::ClampForever, 150, {"s", "h", "e"}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(int(k.mode));
        fired.clear();
        // The clips of all rows are named "open", so the newly added one has to take the place of
        // the previous row's for Play("open") to run it.
        anim->AddClip(Clip(k.mode, 1, {{0, "s"}, {0.5f, "h"}, {1, "e"}}));
        anim->eventHandler = [this](const std::string& n) { fired.push_back(n); };
        anim->Play("open");
        Frames(k.frames);
        EXPECT_EQ(fired, k.want);
        anim->Stop();
    }
}

TEST_F(AnimationFixture, SamplesTracksOnChildren) {
    Node* icon = node->AddChild("body")->AddChild("icon");
    auto* img = icon->AddComponent<Image>();
    auto* group = node->AddComponent<CanvasGroup>();
    auto c = Clip(WrapMode::Once, 0, {});
    c->AddCurve("body/icon", AnimProperty::PositionX, {{0, 0}, {1, 100}});
    c->AddCurve("body/icon", AnimProperty::Alpha, {{0, 0}, {1, 1}});
    c->AddCurve("body/icon", AnimProperty::ScaleY, {{0, 1}, {0.5f, 2}}, true);
    c->AddCurve("", AnimProperty::GroupAlpha, {{0, 1}, {1, 0.5f}});
    c->AddCurve("body", AnimProperty::Active, {{0, 1}, {0.75f, 0}});
    // The path matches no node. Such a track is passed over, and the others must still be applied.
    c->AddCurve("missing/child", AnimProperty::PositionY, {{0, 5}, {1, 6}});
    // The clip was given length 0, so this second comes from its last key.
    EXPECT_FLOAT_EQ(c->Length(), 1);
    Use(c);
    // Halfway through: 50 of 100 for the position, 0.75 between 1 and 0.5 for the group, and the
    // stepped scale just reaching its key at 0.5.
    Frames(30);
    EXPECT_NEAR(icon->localPosition.x, 50, 1e-3);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(icon->localScale.y, 2);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-5);
    EXPECT_TRUE(node->Find("body")->activeSelf());
    // Now 1.5 s in, past the end, so values rest on the last keys. The icon still arrives at 100
    // although its parent was switched off at 0.75 s.
    Frames(60);
    EXPECT_FLOAT_EQ(icon->localPosition.x, 100);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(node->Find("body")->activeSelf());
}

TEST_F(AnimationFixture, HandlerThatStopsOrResetsEndsThePass) {
    Use(Clip(WrapMode::Once, 1, {{0, "Start"}, {0.5f, "Half"}, {1, "End"}}));
    anim->eventHandler = [this](const std::string& n) {
        fired.push_back(n);
        if (n != "Half") return;
        // Back to the first frame and disabled, as a panel does when hidden.
        AnimationState* s = anim->defaultState();
        // Play() comes first and the state is disabled last; in the other order Play() would start
        // the animation again. Sample() applies time 0 to the node before that.
        anim->Play();
        s->SetTime(0);
        anim->Sample();
        s->enabled = false;
    };
    anim->defaultState();
    Frames(1);
    anim->defaultState()->speed = 60;  // the whole clip in one frame
    Frames(3);
    // Half and End fall in the same frame at this speed, so End is missing because the handler's
    // rewind ended the pass.
    EXPECT_EQ(fired, (Names{"Start", "Half"}));
    EXPECT_FALSE(anim->isPlaying());
    anim->Play();  // starts over: Start fires again
    anim->defaultState()->speed = 1;
    Frames(1);
    EXPECT_EQ(fired, (Names{"Start", "Half", "Start"}));
}

TEST_F(AnimationFixture, DestroyedInAHandlerStopsQuietly) {
    Use(Clip(WrapMode::Once, 1, {{0.2f, "a"}, {0.3f, "b"}}));
    anim->eventHandler = [this](const std::string& n) {
        fired.push_back(n);
        // Both events fall in one frame, so b is still due when the node is destroyed and must be
        // dropped. After this, node and anim may not be used.
        Node::Destroy(node);
    };
    Frames(1);
    anim->defaultState()->speed = 60;
    Frames(3);
    EXPECT_EQ(fired, (Names{"a"}));
}

}  // namespace
