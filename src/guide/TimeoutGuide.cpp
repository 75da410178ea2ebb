/*
 * Pauses the timeline, moves the two time buttons under this node and places the text above one of
 * them; HideGuide undoes this from the sibling indices ShowGuide saved. The active state of the
 * node is the only record that the guide is up. A stored key keeps it from being shown again.
 */
#include "guide/TimeoutGuide.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "guide/GuideLinks.h"
#include "play/ItemRemind.h"
#include "play/Timeline.h"
#include "state/MPlayerPrefs.h"

namespace guide {

void TimeoutGuide::OnCreate() {
    ClaimSingle(this);
    SetText();
    node()->SetActive(false);
}

bool TimeoutGuide::hasUsed() {
    return state::MPlayerPrefs::HasKey(kKey) && state::MPlayerPrefs::GetBool(kKey);
}

bool TimeoutGuide::showing() const { return node() && node()->activeInHierarchy(); }

void TimeoutGuide::SetText() {
    if (!text) return;
    text->text = links::Localize(links::InfiniteTimeGroup() ? "TimeoutGuild(15seconds)" : "TimeoutGuild(INFINITY)");
}

// Moves a time button under the overlay so it draws above it, where it was.
void TimeoutGuide::Lift(engine::Node* button) {
    if (button && button->parent() != node()) button->SetParent(node(), true);
}

void TimeoutGuide::ShowGuide() {
    if (hasUsed()) return;
    if (auto* t = play::Timeline::single) t->SetPause(true);
    node()->SetActive(true);
    if (auto* r = play::ItemRemind::single) r->Reset();
    // Both indices are read before either Lift, since lifting one button would shift the other's.
    // -1 marks a button that was not under buttonParent.
    timeitemIndex_ = timeitem && timeitem->parent() == buttonParent ? timeitem->GetSiblingIndex() : -1;
    infiniteIndex_ = infinitetimeitem && infinitetimeitem->parent() == buttonParent ? infinitetimeitem->GetSiblingIndex() : -1;
    Lift(timeitem);
    Lift(infinitetimeitem);
    if (textTrans && timeitem) {
        engine::Node* seen = links::InfiniteTimeGroup() && infinitetimeitem ? infinitetimeitem : timeitem;
        // Above the time button: its height, taken into world units.
        float height = timeitem->WorldMatrix().ApplyVector({0, timeitem->rect().h}).y;
        float x = seen->worldPosition().x;
        // The words stay on screen with a margin; the wedge under them still
        // points at the button.
        if (engine::Node* screen = node()) {
            engine::Affine w = screen->WorldMatrix();
            engine::Rect r = screen->rect();
            float left = w.Apply({r.x, r.y}).x, right = w.Apply({r.x + r.w, r.y}).x;
            float half = textTrans->WorldMatrix().ApplyVector({textTrans->rect().w, 0}).x / 2;
            float margin = (right - left) * 0.04f;
            // The test keeps the lower bound below the upper, which std::clamp requires. On a
            // screen from 0 to 1000 with text 400 wide, half is 200 and margin 40, so a button at
            // 900 puts the text at 760.
            if (right - left > 2 * (half + margin)) x = std::clamp(x, left + half + margin, right - half - margin);
        }
        textTrans->SetWorldPosition({x, timeitem->worldPosition().y + height});
        if (engine::Node* pointer = textTrans->Find("Pointer")) {
            float scale = textTrans->WorldMatrix().ScaleX();
            // Divided by the scale because localPosition is in the text's own units: button 900,
            // text 760 and scale 2 give 70.
            if (scale > 0) pointer->localPosition.x = (seen->worldPosition().x - x) / scale;
        }
    }
    // Stored on showing, so the guide counts as used even if no time item is then taken.
    state::MPlayerPrefs::SetBool(kKey, true);
    engine::Log("TimeoutGuide shown");
}

void TimeoutGuide::HideGuide() {
    // A call while the guide is hidden must not resume a timeline paused for another reason.
    if (!showing()) return;
    if (auto* t = play::Timeline::single) t->SetPause(false);
    if (buttonParent) {
        // Back in their old order: the lower index first.
        std::pair<engine::Node*, int> back[2] = {{timeitem, timeitemIndex_}, {infinitetimeitem, infiniteIndex_}};
        // With old places 1 and 2 among four children, putting 2 back first would leave it behind
        // the child that belongs at 3.
        if (back[0].second > back[1].second) std::swap(back[0], back[1]);
        for (auto& [button, index] : back) {
            if (!button) continue;
            button->SetParent(buttonParent, true);
            if (index >= 0) button->SetSiblingIndex(index);
        }
    }
    node()->SetActive(false);
}

}  // namespace guide
