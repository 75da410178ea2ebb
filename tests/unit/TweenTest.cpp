/*
 * Checks the tweens at three levels: ease curves as plain functions, a bare TweenManager stepped
 * by hand, and the DO shortcuts on nodes inside a running Engine. In the bare tests a getter and a
 * setter tie a tween to a local float, and the first argument of Update moves it on, so values can
 * be worked out from the time passed. Sequences are built from tweens of the same manager and are
 * stepped through it too. The engine tests use a clock with a fixed frame time, which turns
 * durations into exact frame counts.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/UI.h"

using namespace engine;

namespace {

// Serves both the hand-stepped updates and the engine's clock: 30 frames are 0.5 s.
constexpr float kFrame = 1.f / 60.f;

// ------------------------------------------------------------------ eases

struct EaseCase {
    Ease ease;
    // The eased value a quarter and half of the way through.
    float at25, at50;
};

TEST(Ease, KnownValues) {
    const float s = kDefaultOvershoot;
    // InBack is t*t*((s + 1)*t - s), written out for t = 1/4 and 1/2, and OutBack is one minus
    // InBack at 1 - t, so both follow the overshoot constant. InOutBack is given as a plain number
    // and does not.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InSine, 0.07612047f, 0.29289322f},
        {Ease::OutSine, 0.38268343f, 0.70710678f},
        {Ease::InOutSine, 0.14644661f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InBack, (s + 1) / 64 - s / 16, (s + 1) / 8 - s / 4},
        {Ease::OutBack, 1 - (s + 1) * 27 / 64 + s * 9 / 16, 1 - (s + 1) / 8 + s / 4},
        {Ease::InOutBack, -0.09968184f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // Compared exactly, unlike the middle values: tweens are expected to land on their end
        // value with no rounding error left.
        EXPECT_EQ(Evaluate(c.ease, 0), 0.f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-5f);
    }
    // Back eases leave 0..1; the others stay inside.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_LE(Evaluate(Ease::OutCubic, t), 1.f);
}

// ------------------------------------------- a bare manager, exact frame times

struct Counters {
    int start = 0, update = 0, complete = 0, kill = 0;
};

// Makes a linear tween, so from 0 the value is end * time / dur, and counts its callbacks. The
// value and the counters are captured by reference and must stay alive for as long as the tween
// can be stepped.
Tween Counted(TweenManager& m, float& value, float end, float dur, Counters& c) {
    return m.To([&value] { return value; }, [&value](float v) { value = v; }, end, dur)
        .SetEase(Ease::Linear)
        .OnStart([&c] { ++c.start; })
        .OnUpdate([&c] { ++c.update; })
        .OnComplete([&c] { ++c.complete; })
        .OnKill([&c] { ++c.kill; });
}

TEST(TweenManager, RunsToTheEndAndCompletesOnce) {
    TweenManager m;
    float v = 0;
    Counters c;
    Tween t = Counted(m, v, 10, 1, c);
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_TRUE(t.IsPlaying());
    // Makes 1.5 s in all, so two of the updates come after the end and must not raise the counters
    // again.
    for (int i = 0; i < 5; ++i) m.Update(0.25f, 0.25f);
    EXPECT_EQ(v, 10.f);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(c.kill, 1);  // ended by itself
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // The handle outlives its tween. Calls on a finished one do nothing: no second completion, and
    // Restart does not bring it back.
    t.Complete();
    t.Kill(true);
    t.Restart();
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(m.activeCount(), 0u);
}

TEST(TweenManager, KilledTweenCallsNothing) {
    TweenManager m;
    float a = 0, b = 0;
    Counters ca, cb;
    Tween ta = Counted(m, a, 10, 1, ca);
    Tween tb = Counted(m, b, 10, 1, cb);
    m.Update(0.5f, 0.5f);
    ta.Kill();
    tb.Kill(true);  // completes first: end value, one completion
    EXPECT_EQ(b, 10.f);
    // Noted after the kill, so that further updates of the dead tween would show up.
    int updatesA = ca.update;
    for (int i = 0; i < 4; ++i) m.Update(0.5f, 0.5f);
    // Halfway through when killed: the value stays where it was and does not jump to 10.
    EXPECT_FLOAT_EQ(a, 5.f);
    EXPECT_EQ(ca.update, updatesA);
    EXPECT_EQ(ca.complete, 0);
    EXPECT_EQ(cb.complete, 1);
    // Asking for completion is too late once the tween is dead, so neither call adds to the
    // counters.
    ta.Kill(true);
    tb.Complete();
    EXPECT_EQ(ca.complete + cb.complete, 1);
    // OnKill does run for an explicit kill, once per tween, whether or not it completed first.
    EXPECT_EQ(ca.kill + cb.kill, 2);
}

TEST(TweenManager, CompleteJumpsToTheEndOnce) {
    TweenManager m;
    float v = 0;
    Counters c;
    // Three yoyo loops end on the end value; Complete gets there at once.
    Tween t = Counted(m, v, 4, 1, c).SetLoops(3, LoopType::Yoyo).SetDelay(2);
    // Called while the two seconds of delay are still to come: the delay is skipped, yet OnStart
    // still runs once before the completion.
    t.Complete();
    EXPECT_EQ(v, 4.f);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.complete, 1);
    m.Update(1, 1);
    t.Complete();
    EXPECT_EQ(c.complete, 1);
}

TEST(TweenManager, ZeroLengthCompletesExactlyOnce) {
    TweenManager m;
    float v = 0;
    Counters c;
    // With no duration the three loops collapse into one step: one start, one completion and the
    // end value.
    Counted(m, v, 7, 0, c).SetLoops(3);
    int calls = 0;
    m.DelayedCall(0, [&] { ++calls; });
    // The later updates would show a second firing of the tween or of the delayed call.
    for (int i = 0; i < 3; ++i) m.Update(kFrame, kFrame);
    EXPECT_EQ(v, 7.f);
    EXPECT_EQ(c.start, 1);
    EXPECT_EQ(c.complete, 1);
    EXPECT_EQ(calls, 1);
}

struct LoopCase {
    int loops;
    LoopType type;
    float mid;  // value halfway through the last loop
    float end;
};

TEST(TweenManager, LoopsEndWhereTheyShould) {
    const LoopCase cases[] = {
        {2, LoopType::Yoyo, 5, 0},     {3, LoopType::Yoyo, 5, 10},    {2, LoopType::Restart, 5, 10},
        {3, LoopType::Incremental, 25, 30}, {1, LoopType::Yoyo, 5, 10},
    };
    for (const auto& lc : cases) {
        // Names the failing case by loop count and loop type in one number.
        SCOPED_TRACE(lc.loops * 10 + int(lc.type));
        TweenManager m;
        float v = 0;
        int steps = 0, done = 0;
        m.To([&v] { return v; }, [&v](float x) { v = x; }, 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(lc.loops, lc.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++done; });
        // One big frame crosses every loop end but the last.
        m.Update(float(lc.loops) - 0.5f, 1);
        // Two yoyo loops at 1.5 s are halfway back down, at 5. Three incremental loops at 2.5 s
        // have 20 behind them and are halfway through the next 10, at 25.
        EXPECT_NEAR(v, lc.mid, 1e-4f);
        EXPECT_EQ(steps, lc.loops - 1);
        m.Update(0.5f, 1);
        EXPECT_EQ(v, lc.end);
        // The end of the last loop counts as a step as well, in the same update as the completion.
        EXPECT_EQ(steps, lc.loops);
        EXPECT_EQ(done, 1);
    }
}

TEST(TweenManager, YoyoGoesBackDownTheSameEase) {
    TweenManager m;
    float v = 0;
    m.To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // InQuad squares the time: 0.25 * 0.25 = 0.0625.
    m.Update(0.25f, 0);
    EXPECT_NEAR(v, 0.0625f, 1e-5f);
    m.Update(1.f, 0);  // 0.25 s into the way back: mirror of 0.75
    // 0.75 * 0.75 = 0.5625. Easing the way back afresh from the top would give 1 - 0.0625 = 0.9375
    // instead.
    EXPECT_NEAR(v, 0.5625f, 1e-5f);
}

TEST(TweenManager, InfiniteLoopsNeverComplete) {
    TweenManager m;
    float v = 0;
    int done = 0;
    Tween t = m.To([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.5f).SetLoops(-1).OnComplete([&] { ++done; });
    // Ten seconds, or twenty loops of half a second.
    for (int i = 0; i < 600; ++i) m.Update(kFrame, kFrame);
    t.Complete();  // no effect on an endless tween
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(done, 0);
    // With loops included, an endless tween reports -1 as its duration.
    EXPECT_EQ(t.Duration(true), -1.f);
}

// --------------------------------------------------------------- sequences

TEST(Sequence, AFrameSpanningTwoStepsLosesNoTime) {
    TweenManager m;
    float v = 0;
    std::vector<std::string> order;
    // Both steps drive the same float, so the second has to read its start value when its turn
    // comes: it runs from 1 to 2, not from 0 to 2.
    auto get = [&v] { return v; };
    auto set = [&v](float x) { v = x; };
    Sequence s = m.NewSequence();
    s.Append(m.To(get, set, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { order.push_back("a done"); }))
        .Append(m.To(get, set, 2, 0.5f).SetEase(Ease::Linear).OnStart([&] { order.push_back("b start"); }))
        .AppendCallback([&] { order.push_back("end"); })
        .OnComplete([&] { order.push_back("seq done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    m.Update(0.4f, 0);
    EXPECT_FLOAT_EQ(v, 0.8f);
    m.Update(0.2f, 0);  // 0.1 s of the first step, 0.1 s of the second
    // 1 + 0.1 / 0.5 = 1.2. The time left over from the first step is passed on within the same
    // update.
    EXPECT_FLOAT_EQ(v, 1.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"a done", "b start"}));
    // Reaches 1.0 s, where the appended callback runs before the sequence's own completion.
    m.Update(0.4f, 0);
    EXPECT_FLOAT_EQ(v, 2.f);
    EXPECT_EQ(order, (std::vector<std::string>{"a done", "b start", "end", "seq done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, JoinInsertIntervalsAndDelays) {
    TweenManager m;
    float x = 0, y = 0;
    int calls = 0;
    auto tx = [&](float end, float d) { return m.To([&x] { return x; }, [&x](float v) { x = v; }, end, d).SetEase(Ease::Linear); };
    auto ty = [&](float end, float d) { return m.To([&y] { return y; }, [&y](float v) { y = v; }, end, d).SetEase(Ease::Linear); };
    Sequence s = m.NewSequence();
    // With the final shift of one second, x moves from 1.0 to 2.0, y from 1.0 to 1.5 and again
    // from 3.0 to 4.0, and the callback sits at 2.25. PrependInterval comes last and moves the
    // callback along with the tweens.
    s.Append(tx(1, 1))
        .Join(ty(1, 0.5f))               // starts with the x move
        .AppendInterval(0.5f)            // 1.0 .. 1.5 nothing
        .Append(ty(3, 1).SetDelay(0.5f))  // a part's delay is its offset: 2.0 .. 3.0
        .InsertCallback(1.25f, [&] { ++calls; })
        .PrependInterval(1);             // everything one second later
    EXPECT_FLOAT_EQ(s.Duration(), 4.f);
    // Half a second after the shifted start: x is halfway, while the shorter joined y move is just
    // done.
    m.Update(1.5f, 0);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.f);
    m.Update(0.75f, 0);  // 2.25: inside the interval, callback passed
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(y, 1.f);
    m.Update(1.25f, 0);  // 3.5: halfway through the delayed part
    EXPECT_FLOAT_EQ(y, 2.f);
    m.Update(1, 0);
    EXPECT_EQ(y, 3.f);
    // The callback's time was passed long ago; later updates must not run it again.
    EXPECT_EQ(calls, 1);
}

TEST(Sequence, LoopsReplayPartsAndCallbacks) {
    TweenManager m;
    float v = 0;
    int calls = 0;
    auto get = [&v] { return v; };
    auto set = [&v](float x) { v = x; };
    Sequence s = m.NewSequence();
    s.Append(m.To(get, set, 10, 1).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; }).SetLoops(2);
    m.Update(1.25f, 0);  // second loop: the move starts over from its start value
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_EQ(calls, 1);
    // 2.25 s in all, past the end of the second loop, so the callback has run once per loop.
    m.Update(1, 0);
    EXPECT_EQ(v, 10.f);
    EXPECT_EQ(calls, 2);

    float w = 0;
    // The first sequence has ended by now, so the updates below move just this one.
    Sequence yo = m.NewSequence();
    yo.Append(m.To([&w] { return w; }, [&w](float x) { w = x; }, 10, 1).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    m.Update(1.25f, 0);
    // A quarter of the way back from 10. The sequence plays its part in reverse, down to exactly 0
    // at the end.
    EXPECT_FLOAT_EQ(w, 7.5f);
    m.Update(1, 0);
    EXPECT_EQ(w, 0.f);
}

TEST(Sequence, RestartRewindsEveryPart) {
    TweenManager m;
    float a = 0, b = 0;
    Sequence s = m.NewSequence();
    s.Append(m.To([&a] { return a; }, [&a](float x) { a = x; }, 1, 1))
        .Append(m.To([&b] { return b; }, [&b](float x) { b = x; }, 1, 1))
        .SetAutoKill(false);
    // The first part is finished and the second halfway, so Restart has to undo parts in both
    // states.
    m.Update(1.5f, 0);
    s.Restart();
    EXPECT_EQ(a, 0.f);
    EXPECT_EQ(b, 0.f);
    m.Update(5, 0);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_TRUE(s.IsActive());  // kept alive at its end
    // Rewinding also pauses, unlike Restart, which plays on.
    s.Rewind();
    EXPECT_EQ(b, 0.f);
    EXPECT_FALSE(s.IsPlaying());
}

// ------------------------------------------------------- with the real engine

class TweenEngine : public ::testing::Test {
protected:
    // The clock is advanced by hand: a Step moves time on by exactly kFrame, whatever the real
    // time taken.
    Engine engine{std::make_unique<ManualClock>(kFrame)};
    Node* node = engine.sceneRoot().AddChild("x");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST_F(TweenEngine, ShortcutsReachTheirEndsOnFrameTime) {
    auto* img = node->AddComponent<Image>();
    auto* group = node->AddComponent<CanvasGroup>();
    img->fillAmount = 0;
    DOLocalMoveY(node, 300, 0.5f);
    DOScale(node, 2, 0.5f);
    DOFade(img, 0, 0.5f);
    DOFade(group, 0.25f, 0.5f);
    DOFillAmount(img, 1, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(img->fillAmount, 0.5f, 1e-4f);
    Frames(15);  // thirty frames of 1/60 s are half a second
    // Exact comparisons: the thirtieth frame must set the end value itself and not stop a rounding
    // error short of it.
    EXPECT_EQ(node->localPosition.y, 300.f);
    EXPECT_EQ(node->localScale, (Vec2{2, 2}));
    EXPECT_EQ(img->color.a, 0.f);
    EXPECT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(img->fillAmount, 1.f);
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenEngine, OwnerDestroyedKillsTheTweenSilently) {
    auto* img = node->AddComponent<Image>();
    int calls = 0;
    // OnKill is counted too: when the owner is destroyed, even that callback stays silent, while
    // an explicit Kill does run it.
    DOLocalMoveX(node, 100, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // The target is a component of the node, so destroying the node has to end this tween as well.
    DOFade(img, 0, 1).OnComplete([&] { ++calls; });
    Tween seq = DOSequence(node).AppendInterval(1).AppendCallback([&] { ++calls; });
    Frames(10);
    // Clears the updates of the first ten frames, so that what follows the destruction is all that
    // counts.
    calls = 0;
    Node::Destroy(node);  // gone at the end of this frame
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(engine.tweens().activeCount(), 0u);
}

TEST_F(TweenEngine, CallbackThatDestroysItsOwnerStopsAtOnce) {
    Node* other = engine.sceneRoot().AddChild("y");
    int updates = 0, completes = 0;
    // The last update destroys the owner: the completion in the same frame is skipped.
    DOLocalMoveX(other, 100, 0.1f)
        .OnUpdate([&] {
            ++updates;
            // 0.1 s is six frames, so the exact end value is reached in the sixth update and the
            // owner goes there.
            if (other->localPosition.x == 100.f) Node::Destroy(other);
        })
        .OnComplete([&] { ++completes; });
    Frames(60);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenEngine, UnscaledIgnoresTimeScale) {
    engine.time.timeScale = 0;
    Node* other = engine.sceneRoot().AddChild("y");
    DOLocalMoveX(node, 100, 0.5f);
    // SetUpdate(true) lets this tween run on unscaled time. With timeScale at 0 the other one gets
    // no time at all.
    DOLocalMoveX(other, 100, 0.5f).SetUpdate(true);
    Frames(30);
    EXPECT_EQ(node->localPosition.x, 0.f);
    EXPECT_EQ(other->localPosition.x, 100.f);
}

TEST_F(TweenEngine, TweensMadeInACallbackStartNextFrame) {
    Node* b = engine.sceneRoot().AddChild("b");
    Node* c = engine.sceneRoot().AddChild("c");
    int cCalls = 0;
    // Declared ahead of the first tween, because its callback captures both by reference and runs
    // after they are set up.
    Tween second, third;
    // Zero length, so it completes in the first frame, ahead of the c tween, which was made after
    // it.
    DOLocalMoveX(node, 10, 0).OnComplete([&] {
        third.Kill();  // later in this same update: takes effect at once
        second = DOLocalMoveX(b, 60, 1).SetEase(Ease::Linear);
    });
    third = DOLocalMoveX(c, 100, 1).SetEase(Ease::Linear).OnUpdate([&] { ++cCalls; });
    Frames(1);
    EXPECT_EQ(cCalls, 0);
    EXPECT_EQ(c->localPosition.x, 0.f);
    EXPECT_EQ(b->localPosition.x, 0.f);  // not stepped in the frame it was made
    EXPECT_TRUE(second.IsPlaying());
    Frames(1);
    // 60 units in one second are one unit per frame, so exactly one step has been taken.
    EXPECT_NEAR(b->localPosition.x, 1.f, 1e-4f);
    EXPECT_EQ(cCalls, 0);
}

TEST_F(TweenEngine, HandleReplacedInsideItsOwnCallback) {
    // The pulse pattern: each leg's completion starts the next and keeps it in
    // the same member, dropping the only handle to the running tween.
    struct Pulse {
        explicit Pulse(Node* node) : n(node) {}
        Node* n;
        Tween tween;
        int legs = 0;
        void Leg(float to) {
            // Assigning to the member from inside the callback drops the handle of the tween that
            // is still running that callback, so the manager must keep the tween alive without it.
            // The lambda holds this, so the Pulse must outlive its legs.
            tween = DOScale(n, to, 0.25f).SetEase(Ease::OutSine).OnComplete([this, to] {
                // The targets alternate 1.05, 1, 1.05, 1, which makes four legs end at rest.
                if (++legs < 4) Leg(to > 1 ? 1 : 1.05f);
            });
        }
    } p(node);
    p.Leg(1.05f);
    // Four legs of 15 frames take 60; the rest shows that no fifth leg begins.
    Frames(70);
    EXPECT_EQ(p.legs, 4);
    EXPECT_EQ(node->localScale.x, 1.f);
}

TEST_F(TweenEngine, PauseRestartAndRewind) {
    Tween t = DOScale(node, 1.05f, 0.75f).SetEase(Ease::Linear);
    Frames(15);
    float mid = node->localScale.x;
    EXPECT_GT(mid, 1.f);
    t.Pause();
    Frames(15);
    EXPECT_EQ(node->localScale.x, mid);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // One frame of play must move on from the paused value, with no jump for the time spent
    // paused.
    Frames(1);
    EXPECT_GT(node->localScale.x, mid);
    t.Rewind();  // back to rest, paused: how a pulse is stopped
    EXPECT_EQ(node->localScale.x, 1.f);
    Frames(10);
    EXPECT_EQ(node->localScale.x, 1.f);
    t.Restart();
    // 45 frames are the full 0.75 s, so Restart plays from the beginning and also lifts the pause
    // left by Rewind.
    Frames(45);
    EXPECT_EQ(node->localScale.x, 1.05f);
}

TEST_F(TweenEngine, DelayWaitsBeforeStartValuesAreTaken) {
    int starts = 0;
    DOLocalMoveX(node, 100, 0.5f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(20);
    node->localPosition.x = 50;  // moved during the delay: the tween starts from here
    // Frame 30 is the end of the delay: OnStart has run, but no time of the move itself has
    // passed.
    Frames(10);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(node->localPosition.x, 50.f, 1e-3f);
    Frames(30);
    EXPECT_EQ(node->localPosition.x, 100.f);
}

TEST_F(TweenEngine, OnStartMaySetTheStartValue) {
    auto* mask = node->AddComponent<Image>();
    mask->color = {1, 1, 1, 0.3f};
    // OnStart runs before the start value is read, so the alpha it sets is the one faded from.
    // Starting from 0.3, half the time would give 0.15.
    DOFade(mask, 0, 0.5f).SetEase(Ease::Linear).OnStart([mask] { mask->color = Color::White(); });
    Frames(15);
    EXPECT_NEAR(mask->color.a, 0.5f, 1e-4f);  // from 1, not from 0.3
}

TEST_F(TweenEngine, PunchScaleSwingsAndReturns) {
    node->localScale = {1, 1};
    float peak = 1, low = 1;
    DOPunchScale(node, {0.2f, 0.2f}, 0.5f, 10, 0.5f).OnUpdate([&] {
        peak = std::max(peak, node->localScale.x);
        low = std::min(low, node->localScale.x);
    });
    // Ten frames more than the punch lasts, so the scale is seen at rest.
    Frames(40);
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_LT(low, 0.95f);   // swings back past the start
    // Elasticity 0.5 times the punch of 0.2 allows a swing down to 0.9; the bound leaves a little
    // room for rounding.
    EXPECT_GT(low, 0.89f);   // by at most elasticity times the punch
    EXPECT_EQ(node->localScale, (Vec2{1, 1}));
}

TEST_F(TweenEngine, RotateTakesTheShortWayAndLandsOnTheAngle) {
    node->localRotation = 350;
    float maxSeen = 350;
    // The 25 degrees up from 350 lead to 375, the same angle as 15. The last update writes 15
    // itself, which is why the path is followed here.
    DORotate(node, 15, 0.5f).OnUpdate([&] { maxSeen = std::max(maxSeen, node->localRotation); });
    Frames(30);
    EXPECT_EQ(node->localRotation, 15.f);
    EXPECT_GT(maxSeen, 360.f);  // went up through 360, not down through 180
    EXPECT_LT(maxSeen, 375.1f);
}

TEST_F(TweenEngine, KillTweensByTarget) {
    auto* img = node->AddComponent<Image>();
    int done = 0;
    DOLocalMoveX(node, 100, 1).OnComplete([&] { ++done; });
    DOScale(node, 3, 1);
    DOFade(img, 0, 1);
    EXPECT_TRUE(IsTweening(node));
    // The move and the scale have the node as their target. The fade belongs to the image and is
    // not counted.
    EXPECT_EQ(KillTweens(node, true), 2);
    // Passing true completes the tweens on the way out, so the end value is set without a single
    // frame.
    EXPECT_EQ(node->localPosition.x, 100.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(IsTweening(node));
    EXPECT_TRUE(IsTweening(img));
    // Reaches the tweens of the node's components too, here the fade, and ends them without
    // completing: alpha stays 1.
    EXPECT_EQ(KillNodeTweens(node), 1);
    EXPECT_EQ(img->color.a, 1.f);
}

TEST_F(TweenEngine, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    DOVirtual::DelayedCall(node, 0.5f, [&] { ++calls; });
    // One frame short of the 0.5 s delay.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
