#pragma once
// The phone's vibration, stood in for on the desktop: the request is logged.
namespace platform {

void Vibrate(long milliseconds);
// Requests made since the process began (for tests).
int VibrationCount();
long LastVibration();

}  // namespace platform
