/*
 * Measures how long the app was out of focus on the engine's realtime clock and, when the gap
 * passes the limit, counts and requests an open advert.
 */
#include "state/BackgroundListener.h"

#include "engine/Engine.h"
#include "state/StateLinks.h"

namespace state {

float BackgroundListener::Now() const {
    engine::Engine* e = node() ? node()->engine() : engine::Engine::current();
    return e ? static_cast<float>(e->time.realtimeSinceStartup) : 0.f;
}

void BackgroundListener::OnCreate() {
    ClaimSingle(this, false);
    // Stamped here so that a focus gain with no earlier loss measures from creation.
    prePauseTime = preFocusTime = Now();
    node()->engine()->DontDestroyOnLoad(node());
}

void BackgroundListener::OnFocus(bool focused) {
    if (!focused) {
        preFocusTime = Now();
        return;
    }
    focusContinueTime = Now() - preFocusTime;
    if (focusContinueTime > kAwayForAdvert) {
        ++adRequests;
        links::ShowOpenAd();
    }
}

void BackgroundListener::OnPause(bool paused) {
    if (paused) prePauseTime = Now();
}

}  // namespace state
