/*
 * Creates the cross for a wrong tap and animates it. Create leaves it invisible; ShowMark then
 * makes it opaque, fades it and can remove its node.
 */
#include "play/WrongMark.h"

#include "engine/Tween.h"
#include "play/ItemRemind.h"

namespace play {

void WrongMark::ShowMark(float showtime, bool destroy) {
    // A reminder that is more than half visible is reset by a wrong tap.
    if (ItemRemind::single && ItemRemind::single->img && ItemRemind::single->img->color.a > 0.5f)
        ItemRemind::single->Reset();
    if (!mark) return;
    mark->color = engine::Color::White();
    engine::Node* self = node();
    // With showtime 1 the fade ends at 1.1 s and the node goes at 1.2 s.
    engine::DOFade(mark, 0, showtime).SetDelay(0.1f).OnComplete([self, destroy] {
        if (!destroy) return;
        engine::DOVirtual::DelayedCall(self, 0.1f, [self] { engine::Node::Destroy(self); });
    });
    engine::DOLocalMoveY(self, self->localPosition.y + 30, showtime).SetDelay(0.1f);
}

WrongMark* WrongMark::Create(engine::Node& parent, engine::Vec2 world, const WrongMarkTemplate& t) {
    engine::Node* n = parent.AddChild("WrongMark");
    n->sizeDelta = t.size;
    auto* img = n->AddComponent<engine::Image>();
    img->sprite = t.sprite;
    // Keeps the cross from catching taps meant for what lies below it.
    img->raycastTarget = false;
    img->color = engine::Color(1, 1, 1, 0);
    n->SetWorldPosition(world);
    auto* w = n->AddComponent<WrongMark>();
    w->mark = img;
    return w;
}

}  // namespace play
