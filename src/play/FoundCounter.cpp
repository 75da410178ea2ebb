/*
 * Shows the find count as a row of slots and pulses along the row after a win. SetCount redraws
 * the whole row each time, so a new find can safely cut short the last one's delayed animation.
 */
#include "play/FoundCounter.h"

#include "engine/Log.h"
#include "engine/Tween.h"

namespace play {

void FoundCounter::SetCount(int ct) {
    engine::Log("SetCount " + std::to_string(ct));
    // PictureControl sends its count to both rows, so in a ten-difference level the five-slot row
    // ignores 6 and up.
    if (ct > int(count.size())) return;
    // A new level: the last win's celebration ends here.
    if (ct == 0) StopAllRoutines();
    for (size_t i = 0; i < count.size(); ++i) {
        engine::Image* slot = count[i];
        if (!slot) continue;
        // A slot animation still waiting from an earlier find would undo this.
        engine::KillNodeTweens(slot->node());
        // A pulse killed halfway would leave the slot enlarged.
        slot->node()->localScale = {1, 1};
        // With ct 3, slots 0 and 1 show found at once, while slot 2 stays not found until the
        // callback below swaps its sprite.
        slot->sprite = int(i) + 1 < ct ? foundSpr : notFoundSpr;
        if (ct == 0 && slot->node()->childCount() > 0) slot->node()->GetChild(0)->SetActive(false);
    }
    if (ct <= 0) return;
    engine::Image* slot = count[size_t(ct - 1)];
    if (!slot) return;
    engine::Node* n = slot->node();
    std::string found = foundSpr;
    auto seq = engine::DOSequence(n);
    seq.AppendInterval(1);
    seq.Append(engine::DOScale(n, 1.5f, 0.1f).SetEase(engine::Ease::OutCubic));
    seq.AppendCallback([slot, found] { slot->sprite = found; });
    seq.Append(engine::DOScale(n, 1.f, 0.1f).SetEase(engine::Ease::OutCubic));
    seq.SetTarget(n);
}

void FoundCounter::OnSuccess() { StartRoutine(SuccessRoutine()); }

engine::Routine FoundCounter::SuccessRoutine() {
    // After this wait the slots start 0.25 seconds apart, so the third begins at about 1 second.
    co_await engine::Seconds(0.5);
    for (engine::Image* slot : count) {
        if (!slot) continue;
        engine::Node* n = slot->node();
        // The slot's own sparkle, when it has one.
        if (n->childCount() > 0)
            if (auto* spark = n->GetChild(0)->GetComponent<engine::Image>()) {
                spark->node()->SetActive(true);
                spark->color.a = 1;
                engine::DOFade(spark, 0, 0.5f);
            }
        auto seq = engine::DOSequence(n);
        seq.Append(engine::DOScale(n, 1.5f, 0.1f).SetEase(engine::Ease::OutCubic));
        seq.Append(engine::DOScale(n, 1.f, 0.1f).SetEase(engine::Ease::OutCubic));
        seq.SetTarget(n);
        co_await engine::Seconds(0.25);
    }
}

}  // namespace play
