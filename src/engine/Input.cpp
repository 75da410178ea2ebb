/*
 * Builds one frame's input state from a queue of raw events. BeginFrame first ages the previous
 * frame's state, then applies events in order until the queue is empty or an event would be a
 * second transition for the same finger or button. That event and all behind it wait for the next
 * call, so their order is kept.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

// Held buttons and keys are dropped without being reported as released. The mouse position stays.
void Input::Clear() {
    queue_.clear();
    touches_.clear();
    held_.clear(); pressed_.clear(); released_.clear();
    keysHeld_.clear(); keysDown_.clear(); keysUp_.clear();
    wheel_ = 0;
}

void Input::BeginFrame() {
    // Ended touches leave; the rest start the frame stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Only the one-frame sets are emptied; held_ and keysHeld_ carry over until an up event.
    pressed_.clear();
    released_.clear();
    keysDown_.clear();
    keysUp_.clear();
    wheel_ = 0;

    // Fingers and buttons are tracked apart because their ids may be equal, such as finger 0 and
    // button 0.
    std::set<int> touchedThisFrame, buttonsThisFrame;
    while (!queue_.empty()) {
        InputEvent e = queue_.front();
        auto touch = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        bool transition = e.type == InputEvent::Type::TouchDown || e.type == InputEvent::Type::TouchUp ||
                          e.type == InputEvent::Type::TouchCancel;
        // A down and an up of one finger queued together give Began in this frame and Ended in the
        // next; the touch leaves the list in the one after.
        if (transition && touchedThisFrame.count(e.id)) break;  // next frame
        bool button = e.type == InputEvent::Type::MouseDown || e.type == InputEvent::Type::MouseUp;
        if (button && buttonsThisFrame.count(e.id)) break;
        queue_.pop_front();
        switch (e.type) {
            case InputEvent::Type::TouchDown:
                // A second down for a finger already listed is dropped and does not use up its
                // transition.
                if (touch != touches_.end()) break;
                touches_.push_back({e.id, e.position, {}, e.position, TouchPhase::Began});
                touchedThisFrame.insert(e.id);
                break;
            case InputEvent::Type::TouchMove:
                if (touch == touches_.end() || touch->phase == TouchPhase::Ended) break;
                // Several moves in a frame add up: from x = 10 to 13 and then 18 gives a delta of
                // 8.
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                // A finger that lands and moves in one frame stays Began, so the press is not
                // missed.
                if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
                break;
            case InputEvent::Type::TouchUp:
            case InputEvent::Type::TouchCancel:
                if (touch == touches_.end()) break;
                touch->deltaPosition += e.position - touch->position;
                touch->position = e.position;
                touch->phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                touchedThisFrame.insert(e.id);
                break;
            case InputEvent::Type::MouseDown:
                mouse_ = e.position;
                held_.insert(e.id);
                pressed_.insert(e.id);
                buttonsThisFrame.insert(e.id);
                break;
            case InputEvent::Type::MouseUp:
                mouse_ = e.position;
                held_.erase(e.id);
                released_.insert(e.id);
                buttonsThisFrame.insert(e.id);
                break;
            case InputEvent::Type::MouseMove:
                mouse_ = e.position;
                break;
            case InputEvent::Type::Wheel:
                wheel_ += e.wheel;
                break;
            case InputEvent::Type::KeyDown:
                // Repeated downs of a held key do not count as new presses. Keys have no limit of
                // one transition per frame: a quick tap can show as down and up together while
                // GetKey is already false.
                if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
                break;
            case InputEvent::Type::KeyUp:
                keysHeld_.erase(e.key);
                keysUp_.insert(e.key);
                break;
        }
    }
}

}  // namespace engine
