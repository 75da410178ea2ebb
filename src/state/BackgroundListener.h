#pragma once
// BackgroundListener: shows the app-open advert when the player comes back
// after more than a minute away. Lives for the whole run.
#include "engine/Node.h"

namespace state {

class BackgroundListener : public engine::Behaviour, public engine::Single<BackgroundListener> {
public:
    static constexpr float kAwayForAdvert = 60;

    static inline float preFocusTime = 0;
    static inline float prePauseTime = 0;
    float focusContinueTime = 0;
    int adRequests = 0;  // app-open adverts asked for on return

    void OnCreate() override;
    void OnFocus(bool focused) override;
    void OnPause(bool paused) override;

private:
    float Now() const;
};

}  // namespace state
