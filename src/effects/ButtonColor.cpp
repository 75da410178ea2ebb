/*
 * Switches a button between its two looks by alpha, then either by a mask or by sprites, outline
 * and an extra node.
 */
#include "effects/ButtonColor.h"

namespace effects {

void ButtonColor::Apply(bool grey) {
    if (hiding)
        if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = grey ? 0.f : 1.f;
    if (mask) {
        mask->node()->SetActive(grey);
        // With a mask the sprites, the outline and hideobj are left untouched.
        return;
    }
    const auto& sprites = grey ? greybtn : normalbtn;
    // Stopping at the shorter list leaves images without a matching sprite as they are.
    for (size_t i = 0; i < btnImg.size() && i < sprites.size(); ++i)
        if (btnImg[i]) btnImg[i]->sprite = sprites[i];
    if (btnText)
        btnText->outlineColor = grey ? engine::Color(grey_r, grey_g, grey_b, grey_a)
                                     : engine::Color(normal_r, normal_g, normal_b, normal_a);
    if (hideobj) hideobj->SetActive(!grey);
}

}  // namespace effects
