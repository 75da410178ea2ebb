/*
 * Forwards a pointer event to one chosen target when a raycast at the event's position hits that
 * target. The handler run is the one GetEventHandler returns for the target, and the original
 * event data is passed on to pointer handlers.
 */
#include "guide/EventPermeate.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UI.h"

namespace guide {

using engine::EventSystem;

void EventPermeate::SetTarget(engine::Node* t) {
    target = t;
    // liveTarget() needs this token, so set the target through here: one written straight to the
    // field would be judged by the life of the previous target.
    targetLife_ = t ? t->life() : engine::LifeWeak{};
}

engine::Node* EventPermeate::liveTarget() const {
    // The token is tested before the pointer is followed, as a node that is gone must not be asked
    // destroyed().
    if (!target || targetLife_.expired() || target->destroyed()) return nullptr;
    return target;
}

bool EventPermeate::TargetUnderPointer(const engine::PointerEventData& e) const {
    engine::Node* t = liveTarget();
    engine::Engine* eng = node() ? node()->engine() : nullptr;
    if (!eng) eng = engine::Engine::current();
    if (!t || !eng) return false;
    for (engine::Node* hit : eng->events.RaycastAll(e.position)) {
        engine::Log("EventPermeate: hit " + hit->name + ", target " + t->name);
        // The whole hit list is searched, so objects in front of the target do not block it; a hit
        // on one of its children alone does not count.
        if (hit == t) return true;
    }
    return false;
}

void EventPermeate::OnPointerDown(engine::PointerEventData& e) {
    if (!TargetUnderPointer(e)) return;
    if (engine::Node* h = EventSystem::GetEventHandler<engine::IPointerDownHandler>(liveTarget()))
        EventSystem::Execute<engine::IPointerDownHandler>(h, [&](engine::IPointerDownHandler& x) { x.OnPointerDown(e); });
}

void EventPermeate::OnPointerUp(engine::PointerEventData& e) {
    if (!TargetUnderPointer(e)) return;
    if (engine::Node* h = EventSystem::GetEventHandler<engine::IPointerUpHandler>(liveTarget()))
        EventSystem::Execute<engine::IPointerUpHandler>(h, [&](engine::IPointerUpHandler& x) { x.OnPointerUp(e); });
}

// A click goes on as a submit and then as a click, but an object that takes
// both (a button) is activated once: its click alone.
void EventPermeate::OnPointerClick(engine::PointerEventData& e) {
    if (!TargetUnderPointer(e)) return;
    engine::Node* t = liveTarget();
    engine::Node* click = EventSystem::GetEventHandler<engine::IPointerClickHandler>(t);
    engine::Node* submit = EventSystem::GetEventHandler<engine::ISubmitHandler>(t);
    if (submit && submit != click)
        EventSystem::Execute<engine::ISubmitHandler>(submit, [](engine::ISubmitHandler& x) { x.OnSubmit(); });
    // The submit handler may have destroyed the target, so it is checked again before the click
    // goes out.
    if (click && liveTarget())
        EventSystem::Execute<engine::IPointerClickHandler>(click, [&](engine::IPointerClickHandler& x) { x.OnPointerClick(e); });
}

}  // namespace guide
