#include "guide/GuideHand.h"

#include "engine/UI.h"

namespace guide {

void GuideHand::OnCreate() { Up(); }

void GuideHand::Show(int i) {
    frame_ = i;
    if (auto* img = GetComponent<engine::Image>()) img->sprite = animsprites[size_t(i)];
}

// Both beats are scale tweens to the hand's own scale: they only keep time.
void GuideHand::Up() {
    Show(0);
    tween_ = engine::DOScale(node(), 1.f, 0.5f).SetEase(engine::Ease::InQuad).SetLink(this).OnComplete([this] { Press(); });
}

void GuideHand::Press() {
    Show(1);
    tween_ = engine::DOScale(node(), 1.f, 1.f).SetEase(engine::Ease::OutQuad).SetLink(this).OnComplete([this] { Up(); });
}

}  // namespace guide
