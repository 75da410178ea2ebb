/*
 * Takes focus away from an engine on a manual clock and gives it back after a set absence: 60.5
 * and 61 seconds bring one advert request, 59 brings none. The listener must also have moved
 * itself under the persistent root, and a pause must record the current real time.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "state/BackgroundListener.h"
#include "support/StateFixture.h"

using state::BackgroundListener;

class BackgroundListenerTest : public testsupport::StateTest {};

TEST_F(BackgroundListenerTest, ALongAbsenceAsksForTheAppOpenAdvert) {
    struct Case { double away; int requests; };
    for (Case c : {Case{61, 1}, Case{59, 0}, Case{60.5, 1}}) {
        SCOPED_TRACE(c.away);
        auto clock = std::make_unique<engine::ManualClock>();
        auto* manual = clock.get();
        engine::Engine engine(std::move(clock));
        auto* listener = engine.sceneRoot().AddChild("bg")->AddComponent<BackgroundListener>();
        EXPECT_EQ(listener->node()->parent(), &engine.persistentRoot());
        for (int i = 0; i < 3; ++i) engine.Step();
        engine.SetFocus(false);
        manual->Advance(c.away);
        engine.Step();
        engine.SetFocus(true);
        // The step taken while unfocused adds a frame: 61 becomes about 61.017.
        EXPECT_NEAR(listener->focusContinueTime, c.away + 1.0 / 60, 0.01);
        EXPECT_EQ(listener->adRequests, c.requests);
        engine.SetPause(true);
        EXPECT_FLOAT_EQ(BackgroundListener::prePauseTime, float(engine.time.realtimeSinceStartup));
    }
}
