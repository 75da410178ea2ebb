/*
 * Turns one frame's touches and mouse state into handler calls on nodes. Process first forgets
 * nodes that died since the last frame, then runs each touch and finally the mouse, kept under id
 * -1, through Press, Move, Release and Hover. What a pointer holds stays in pointers_ between
 * frames, so a release can be matched with the press that began it. Process ends by renewing the
 * weak references in lives_, which the check at the start of the next frame depends on.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"

namespace engine {
namespace {

// Depth-first, children after their parent, so later entries draw on top.
// World matrices and sizes are carried down the walk, not rebuilt per node.
void Collect(Node* n, const Affine& parentWorld, const Rect& parentRect, bool blocked, Vec2 world,
             std::vector<Node*>& hits) {
    if (!n->activeSelf() || n->destroyed()) return;
    Affine m = parentWorld * n->LocalMatrixIn(parentRect);
    Vec2 size = n->SizeIn({parentRect.w, parentRect.h});
    // The rect is in the node's own space with the pivot at the origin: a 100 x 40 node with pivot
    // (0.5, 0.5) gets {-50, -20, 100, 40}. The children are then laid out against it.
    Rect r{-n->pivot.x * size.x, -n->pivot.y * size.y, size.x, size.y};
    Graphic* target = nullptr;
    bool mask = false;
    for (auto& b : n->behaviours()) {
        Behaviour* bh = b.get();
        unsigned roles = bh->roles();
        if (!roles || bh->destroyed() || !bh->enabled()) continue;
        // blocked is passed by value, so setting it here covers this node and its whole subtree
        // but not its siblings. Nothing further down sets it back to false.
        if ((roles & Behaviour::kCanvasGroup) && !static_cast<CanvasGroup*>(bh)->blocksRaycasts) blocked = true;
        if ((roles & Behaviour::kGraphic) && !target && static_cast<Graphic*>(bh)->raycastTarget)
            target = static_cast<Graphic*>(bh);
        if (roles & Behaviour::kRectMask) mask = true;
    }
    bool inside = false;
    // The point is taken into the node's space, so a rotated or scaled node is still tested
    // against a plain rect. The inverse is worked out only when a target or a mask needs it.
    if (target || mask) inside = r.Contains(m.Inverse().Apply(world));
    if (!blocked && target && inside && target->IsRaycastLocationValid(world)) hits.push_back(n);
    // A RectMask clips hits on its children as it clips their drawing.
    if (mask && !inside) return;
    for (auto& c : n->children()) Collect(c.get(), m, r, blocked, world, hits);
}

}  // namespace

std::vector<Node*> EventSystem::RaycastAll(Vec2 world) const {
    std::vector<Node*> hits;
    for (Node* canvas : engine_.CanvasesInDrawOrder()) {
        Node* p = canvas->parent();
        Collect(canvas, p ? p->WorldMatrix() : Affine{}, p ? p->rect() : Rect{}, false, world, hits);
    }
    // The walk collects back to front; after the reversal front() is the topmost hit, which
    // Raycast relies on.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Node* EventSystem::Raycast(Vec2 world) const {
    auto hits = RaycastAll(world);
    return hits.empty() ? nullptr : hits.front();
}

// Answers from the hover state kept in pointers_ without a new raycast; an unknown pointer is over
// nothing.
bool EventSystem::IsPointerOverTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return it->second.pointerEnter != nullptr;
    return false;
}

// The result points into the map and is valid only while its entry exists: a finger's entry is
// erased when its touch ends, and Reset erases them all.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// Forgets every pointer without sending up, exit or end-drag events.
void EventSystem::Reset() {
    pointers_.clear();
    lives_.clear();
}

void EventSystem::Hover(PointerEventData& p, Node* hit) {
    if (hit == p.pointerEnter) return;
    // Exit the old chain below the common ancestor, then enter the new one.
    std::vector<Node*> oldChain, newChain;
    for (Node* n = p.pointerEnter; n; n = n->parent()) oldChain.push_back(n);
    for (Node* n = hit; n; n = n->parent()) newChain.push_back(n);
    // Both chains run from leaf to root, so the first shared entry is the deepest common ancestor.
    // Going from C to D, both children of B under A, the chains are C B A and D B A: B is common,
    // C is exited and D entered, while B and A hear nothing.
    auto common = std::find_first_of(newChain.begin(), newChain.end(), oldChain.begin(), oldChain.end());
    Node* commonNode = common == newChain.end() ? nullptr : *common;
    for (Node* n : oldChain) {
        if (n == commonNode) break;
        Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    }
    // Switched between the two loops, so exit handlers still see the old node in the event data
    // and enter handlers see the new one.
    p.pointerEnter = hit;
    // Walks back from just below the common node to the hit, so parents are entered before their
    // children. Without a common node it starts at the root.
    for (auto it = std::make_reverse_iterator(common); it != newChain.rend(); ++it)
        Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::Press(PointerEventData& p) {
    Node* hit = Raycast(p.position);
    // A finger has no hover before it lands, so this gives its target the enter event ahead of the
    // down.
    Hover(p, hit);
    p.pressPosition = p.position;
    p.rawPointerPress = hit;
    p.dragging = false;
    p.eligibleForClick = true;
    p.used = false;
    Node* down = GetEventHandler<IPointerDownHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // The click goes to whoever takes clicks at the down, if the up lands there too.
    Node* click = GetEventHandler<IPointerClickHandler>(hit);
    p.pointerPress = click ? click : down;
    p.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (!p.pointerDrag) p.pointerDrag = GetEventHandler<IBeginDragHandler>(hit);
}

void EventSystem::Move(PointerEventData& p) {
    if (!p.pointerDrag) return;
    // Measured from the press, not from the last move. The frame that crosses the threshold sends
    // both the begin and a first drag; after that, moving back near the press does not end the
    // drag.
    if (!p.dragging && Vec2::Distance(p.position, p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        p.eligibleForClick = false;
        Execute<IBeginDragHandler>(p.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
    }
    if (p.dragging) Execute<IDragHandler>(p.pointerDrag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, bool cancel) {
    Node* hit = Raycast(p.position);
    // A move past the threshold is a drag, not a click, even without a drag handler.
    if (Vec2::Distance(p.position, p.pressPosition) >= dragThreshold) p.eligibleForClick = false;
    // The up goes to the node found from the original press, wherever the pointer is now.
    Node* up = GetEventHandler<IPointerDownHandler>(p.rawPointerPress);
    if (up) Execute<IPointerUpHandler>(up, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    Node* click = GetEventHandler<IPointerClickHandler>(hit);
    if (!cancel && p.eligibleForClick && click && click == p.pointerPress)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging && p.pointerDrag)
        Execute<IEndDragHandler>(p.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared only after the up, click and end-drag calls, whose handlers can still read these
    // fields.
    p.pointerPress = p.rawPointerPress = p.pointerDrag = nullptr;
    p.dragging = false;
    p.eligibleForClick = false;
}

void EventSystem::Process(const Input& input) {
    // Nodes can die between frames: forget any that did.
    for (auto& [id, p] : pointers_) {
        auto& lives = lives_[id];
        // The order must match the array in Remember, as the index pairs each slot with its weak
        // reference. expired() is asked first because a freed node must not be dereferenced.
        Node** slots[] = {&p.pointerPress, &p.pointerEnter, &p.pointerDrag, &p.rawPointerPress};
        for (int i = 0; i < 4; ++i)
            if (*slots[i] && (lives[size_t(i)].expired() || (*slots[i])->destroyed())) *slots[i] = nullptr;
    }
    for (const Touch& t : input.touches()) {
        auto& p = pointers_[t.fingerId];
        p.pointerId = t.fingerId;
        p.delta = t.deltaPosition;
        p.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began: Press(p); break;
            case TouchPhase::Moved: Move(p); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(p, t.phase == TouchPhase::Canceled);
                // A lifted finger is over nothing, so its whole chain gets exit events. The
                // entries go last because p refers into the map.
                Hover(p, nullptr);
                pointers_.erase(t.fingerId);
                lives_.erase(t.fingerId);
                break;
        }
    }
    auto& m = pointers_[-1];
    m.pointerId = -1;
    m.delta = input.mousePosition() - m.position;
    m.position = input.mousePosition();
    if (input.GetMouseButtonDown(0)) Press(m);
    else if (input.GetMouseButton(0) && (m.delta.x != 0 || m.delta.y != 0)) Move(m);
    if (input.GetMouseButtonUp(0)) Release(m, false);
    // Hover follows the mouse only while the button is up; during a press pointerEnter stays on
    // the pressed node. The release frame is left out too, so hover catches up one frame later.
    if (!input.GetMouseButton(0) && !input.GetMouseButtonUp(0)) Hover(m, Raycast(m.position));
    if (input.mouseScrollDelta() != 0) {
        Node* target = GetEventHandler<IScrollHandler>(Raycast(m.position));
        float wheel = input.mouseScrollDelta();
        if (target) Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(m, wheel); });
    }
    for (auto& [id, p] : pointers_) Remember(id);
}

// Runs after all handlers of the frame, so the weak references match the nodes the pointer holds
// at that point.
void EventSystem::Remember(int id) {
    auto& p = pointers_[id];
    auto& lives = lives_[id];
    Node* nodes[] = {p.pointerPress, p.pointerEnter, p.pointerDrag, p.rawPointerPress};
    for (int i = 0; i < 4; ++i) lives[size_t(i)] = nodes[i] ? nodes[i]->life() : LifeWeak{};
}

}  // namespace engine
