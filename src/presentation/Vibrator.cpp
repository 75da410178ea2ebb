/*
 * Passes a vibration request to the platform only while the setting allows it.
 */
#include "presentation/Vibrator.h"

#include "platform/Vibration.h"
#include "state/GameSettings.h"

namespace presentation {

void Vibrator::Vibrate(long milliseconds) {
    if (state::GameSettings::vibrate()) platform::Vibrate(milliseconds);
}

}  // namespace presentation
