#include "guide/TimeoutGuide.h"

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
    timeitemIndex_ = timeitem && timeitem->parent() == buttonParent ? timeitem->GetSiblingIndex() : -1;
    infiniteIndex_ = infinitetimeitem && infinitetimeitem->parent() == buttonParent ? infinitetimeitem->GetSiblingIndex() : -1;
    Lift(timeitem);
    Lift(infinitetimeitem);
    if (textTrans && timeitem) {
        engine::Node* seen = links::InfiniteTimeGroup() && infinitetimeitem ? infinitetimeitem : timeitem;
        // Above the time button: its height, taken into world units.
        float height = timeitem->WorldMatrix().ApplyVector({0, timeitem->rect().h}).y;
        textTrans->SetWorldPosition({seen->worldPosition().x, timeitem->worldPosition().y + height});
    }
    state::MPlayerPrefs::SetBool(kKey, true);
    engine::Log("TimeoutGuide shown");
}

void TimeoutGuide::HideGuide() {
    if (!showing()) return;
    if (auto* t = play::Timeline::single) t->SetPause(false);
    if (buttonParent) {
        // Back in their old order: the lower index first.
        std::pair<engine::Node*, int> back[2] = {{timeitem, timeitemIndex_}, {infinitetimeitem, infiniteIndex_}};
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
