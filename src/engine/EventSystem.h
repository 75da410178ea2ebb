#pragma once
// Pointer events to the topmost raycast target under the pointer, bubbling to
// the first handler up the parents. A click is a press and a release on the
// same handler without a drag past the threshold.
#include <array>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Engine;
class Input;

struct PointerEventData {
    int pointerId = -1;          // finger id, or -1 for the mouse
    Vec2 position;               // world pixels
    Vec2 pressPosition;
    Vec2 delta;
    Node* pointerPress = nullptr;    // handler that got the down
    Node* pointerEnter = nullptr;    // raycast hit under the pointer
    Node* pointerDrag = nullptr;
    Node* rawPointerPress = nullptr; // raycast hit at the down
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    int clickCount = 0;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&, float wheel) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Every raycast target under the point, topmost first.
    std::vector<Node*> RaycastAll(Vec2 world) const;
    // The topmost raycast target, or null.
    Node* Raycast(Vec2 world) const;
    // Finds the first node from `start` up whose behaviours implement H.
    template <class H> static Node* GetEventHandler(Node* start);
    template <class H, class Fn> static bool Execute(Node* target, Fn&& fn);

    // Runs once a frame after input: turns touches and the mouse into events.
    void Process(const Input& input);
    void Reset();
    bool IsPointerOverTarget(int pointerId = -1) const;
    const PointerEventData* Pointer(int pointerId) const;

    // Drag threshold in world pixels.
    float dragThreshold = 10.f;
    bool enabled = true;

private:
    void Press(PointerEventData& p);
    void Release(PointerEventData& p, bool cancel);
    void Move(PointerEventData& p);
    void Hover(PointerEventData& p, Node* hit);

    void Remember(int pointerId);

    Engine& engine_;
    std::map<int, PointerEventData> pointers_;
    // Weak copies of the nodes a pointer holds, so a node freed between
    // frames is forgotten without being touched.
    std::map<int, std::array<LifeWeak, 4>> lives_;
};

}  // namespace engine

#include "engine/Node.h"

namespace engine {

template <class H>
Node* EventSystem::GetEventHandler(Node* start) {
    for (Node* n = start; n; n = n->parent()) {
        for (auto& b : n->behaviours())
            if (!b->destroyed() && b->enabled() && dynamic_cast<H*>(b.get())) return n;
    }
    return nullptr;
}

template <class H, class Fn>
bool EventSystem::Execute(Node* target, Fn&& fn) {
    if (!target || target->destroyed()) return false;
    bool any = false;
    // Copy: a handler may add or remove behaviours.
    std::vector<Behaviour*> list;
    for (auto& b : target->behaviours()) list.push_back(b.get());
    auto life = target->life();
    for (Behaviour* b : list) {
        if (life.expired()) break;
        if (b->destroyed() || !b->enabled()) continue;
        if (auto* h = dynamic_cast<H*>(b)) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

}  // namespace engine
