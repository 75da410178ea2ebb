/*
 * Sets the logo to y 0 and the loading group to transparent, then tweens both to their final
 * state.
 */
#include "effects/LogoAnim.h"

#include "engine/Tween.h"

namespace effects {

void LogoAnim::OnStart() {
    if (logo) {
        logo->localPosition = {0, 0, logo->localPosition.z};
        engine::DOLocalMoveY(logo, 160.f, 0.5f);
    }
    if (loading) {
        loading->alpha = 0;
        engine::DOFade(loading, 1.f, 0.3f).SetDelay(0.2f);
    }
}

}  // namespace effects
