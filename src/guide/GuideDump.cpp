/*
 * Builds one JSON object of the guide's state from the manager, the timeout guide and the panels,
 * reading each through its single pointer at the time of the dump. An absent manager or timeout
 * guide leaves its keys out, so a reader must allow for missing keys. Positions are in design
 * units for the title hand and in world units for the timeout pointer.
 */
#include "guide/GuideDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "guide/GuideHand.h"
#include "guide/GuideManager.h"
#include "guide/GuideMask.h"
#include "guide/GuidePanel.h"
#include "guide/GuideText.h"
#include "guide/RectGuideMask.h"
#include "guide/ScaleRemind.h"
#include "guide/ShapeImage.h"
#include "guide/TimeoutGuide.h"
#include "play/Timeline.h"
#include "ui/GuideRewardPanel.h"

namespace guide {
namespace {

// A null node counts as hidden, so callers pass optional objects without a check of their own.
bool Shown(const engine::Node* n) { return n && n->activeInHierarchy(); }
template <class T>
bool Shown(const T* b) {
    return b && Shown(b->node());
}

nlohmann::json MaskState(const GuideMask* m) {
    nlohmann::json j;
    j["visible"] = Shown(m);
    // Without a mask the result holds only "visible": false.
    if (!m) return j;
    j["radius"] = m->current;
    j["rest"] = m->diameter;
    j["target"] = m->target && m->target->node() && m->target->node()->parent()
                      ? m->target->node()->parent()->name  // the mark, "Mark<i>"
                      : "";
    return j;
}

void Dump(nlohmann::json& j) {
    nlohmann::json g;
    if (GuideManager* m = GuideManager::single) {
        g["picguide_state"] = m->picguide_state;
        g["isfocus"] = m->isfocus;
        g["scalingRemind"] = m->scalingRemind;
        g["mask1"] = MaskState(m->guideMask1);
        g["mask2"] = MaskState(m->guideMask2);
        g["hands"] = Shown(m->hand1) && Shown(m->hand2);
        g["reminders"] = Shown(m->remind1) && Shown(m->remind2);
        g["itemMask"] = Shown(m->itemMask);
        // The text is given only while the bubble shows; a hidden bubble reads as empty even if it
        // still holds its last text.
        g["bubble"] = Shown(m->guideText) && m->guideText->guideText ? m->guideText->guideText->text : "";
        g["titleGuide"] = Shown(m->rectGuideMask) && Shown(m->hand_leveltext);
        g["titleguide_state"] = m->titleguide_state;
        // Where the title hand's fingertip is, and the title it points at
        // (design units, origin top left).
        engine::Engine* e = engine::Engine::current();
        engine::Node* title = m->rectGuideMask ? m->rectGuideMask->target : nullptr;
        if (e && m->hand_leveltext && title) {
            engine::Vec2 tip = e->WorldToDesign(m->hand_leveltext->worldPosition());
            engine::Rect r = title->rect();
            engine::Vec2 a = e->WorldToDesign(title->WorldMatrix().Apply(r.Min()));
            engine::Vec2 b = e->WorldToDesign(title->WorldMatrix().Apply(r.Max()));
            g["titleHand"] = {tip.x, tip.y};
            // Design y runs down from the top, so the corner with the lower world y can come out
            // with the larger design y. Sorting each axis gives left, top, right, bottom: corners
            // (100, 300) and (400, 260) become 100, 260, 400, 300.
            g["titleRect"] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        }
        g["bottom"] = Shown(m->Bottom);
        auto* clock = m->timeline ? m->timeline->GetComponent<play::Timeline>() : nullptr;
        // The guide hides a timer bar by fading it, leaving its node active, so an alpha of 0
        // counts as hidden. A bar with no clock or no group is judged by its node alone.
        g["timeline"] = Shown(m->timeline) && (!clock || !clock->group || clock->group->alpha > 0);
    }
    if (TimeoutGuide* t = TimeoutGuide::single) {
        g["timeoutGuide"] = t->showing();
        g["timeoutText"] = t->text ? t->text->text : "";
        // Where the pointer's tip is and the top middle of the time button it shows, in world units.
        if (auto* wedge = t->node()->GetComponentInChildren<ShapeImage>(true); wedge && Shown(wedge)) {
            engine::Vec3 tip = wedge->Mesh()[0];
            engine::Vec2 world = wedge->node()->WorldMatrix().Apply({tip.x, tip.y});
            g["timeoutPointer"] = {{"x", world.x}, {"y", world.y}};
        }
        // The ordinary time button wins while it is active in the hierarchy; otherwise the
        // infinite one is taken, without a test that it shows.
        engine::Node* item = t->timeitem && t->timeitem->activeInHierarchy() ? t->timeitem : t->infinitetimeitem;
        if (item && t->showing()) {
            engine::Rect r = item->rect();
            // Half the width along and the full height up, in the button's local space: x -50, y
            // -20, w 100, h 40 gives (0, 20).
            engine::Vec2 top = item->WorldMatrix().Apply({r.x + r.w / 2, r.y + r.h});
            g["timeoutItemTop"] = {{"x", top.x}, {"y", top.y}};
        }
    }
    // This key is missing when there is no panel, while "rewardPanel" is written either way, false
    // when absent.
    if (GuidePanel* p = GuidePanel::single) g["guidePanel"] = Shown(p);
    g["rewardPanel"] = Shown(ui::GuideRewardPanel::single);
    j["guide"] = g;
}

}  // namespace

// GuideManager adds this on creation and removes it on destruction if it is still the single one;
// both calls must use the same name.
void AddGuideDump() { engine::ScriptRunner::AddDumpProvider("guide", Dump); }
void RemoveGuideDump() { engine::ScriptRunner::RemoveDumpProvider("guide"); }

}  // namespace guide
