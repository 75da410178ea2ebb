/*
 * Each request bumps a counter and replaces the last duration in one function-local static, built
 * on first use, which both getters read.
 */
#include "platform/Vibration.h"

#include <string>

#include "engine/Log.h"

namespace platform {

namespace {
struct VibrationLog {
    int count = 0;
    long last = 0;
};
VibrationLog& State() {
    static VibrationLog log;
    return log;
}
}  // namespace

void Vibrate(long ms) {
    State().count++;
    State().last = ms;
    engine::Log("vibrate " + std::to_string(ms) + " ms");
}

int VibrationCount() { return State().count; }
long LastVibration() { return State().last; }

}  // namespace platform
