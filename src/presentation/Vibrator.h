#pragma once
// Shakes the phone when the vibration switch is on.
namespace presentation {

class Vibrator {
public:
    static void Vibrate(long milliseconds);
};

}  // namespace presentation
