/*
 * Shows the first listed sprite and then swells the image's node, or its own node without an
 * image, to 1.2 and back in an endless two-second loop.
 */
#include "effects/RemindAnim.h"

namespace effects {

void RemindAnim::OnStart() {
    if (img && !animsprites.empty()) img->sprite = animsprites.front();
    engine::Node* n = img ? img->node() : node();
    pulse_ = engine::DOSequence(this)
                 .Append(engine::DOScale(n, 1.2f, 1.f).SetEase(engine::Ease::InQuad))
                 .Append(engine::DOScale(n, 1.f, 1.f).SetEase(engine::Ease::OutQuad))
                 .SetLoops(-1);
}

}  // namespace effects
