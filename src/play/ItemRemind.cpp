/*
 * Counts idle seconds each frame and shows a pulsing pointer with a sound once they pass hinttime.
 * Reset hides the pointer, clears the count and lets the sound play again.
 */
#include "play/ItemRemind.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "play/PictureControl.h"
#include "play/PlayLinks.h"
#include "play/Timeline.h"

namespace play {

void ItemRemind::OnCreate() {
    ClaimSingle(this);
    if (!img) return;
    if (!animsprites.empty()) img->sprite = animsprites[0];
    // Hidden by alpha alone, so the endless pulse below is set up just once.
    img->color.a = 0;
    engine::Node* n = img->node();
    auto seq = engine::DOSequence(n);
    seq.Append(engine::DOScale(n, 1.2f, 1).SetEase(engine::Ease::InQuad));
    seq.Append(engine::DOScale(n, 1.f, 1).SetEase(engine::Ease::OutQuad));
    seq.SetLoops(-1);
    seq.SetTarget(n);
}

void ItemRemind::OnUpdate(float dt) {
    auto* pc = PictureControl::single;
    if (!pc || !pc->isStart || links::PicGuideState() || links::TitleGuideState() || links::GuidePanelShowing()) Reset();
    // A paused timer or an open hint holds the count where it is, without clearing it.
    if ((Timeline::single && Timeline::single->pause) || (pc && pc->hintCount > 0)) return;
    ht += dt;
    if (ht > float(hinttime)) {
        if (!sound) {
            sound = true;
            links::PlaySound("itemremind");
            engine::Log("sound# Fingger");
        }
        if (img) img->color.a = 1;
    }
}

void ItemRemind::Reset() {
    sound = false;
    ht = 0;
    if (img) img->color.a = 0;
}

}  // namespace play
