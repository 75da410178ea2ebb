#pragma once
// Input state for one frame: touches with phases and deltas, the mouse, the
// wheel and keys. Platform events and scripts push raw events; BeginFrame turns
// them into this frame's state. Positions are world pixels (origin bottom left).
#include <deque>
#include <set>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    Vec2 rawStart;  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Return, Space, Backspace, Tab, Left, Right, Up, Down, F1, F2, Other };

struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp };
    Type type = Type::MouseMove;
    int id = 0;        // finger id or mouse button
    Vec2 position;
    float wheel = 0;   // wheel steps, positive away from the user
    Key key = Key::Other;
};

class Input {
public:
    void Push(const InputEvent& e) { queue_.push_back(e); }
    // Applies queued events: at most one transition per touch and button per
    // frame, so a down and an up pushed together are seen on separate frames.
    void BeginFrame();
    void Clear();

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[size_t(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int b) const { return held_.count(b) != 0; }
    bool GetMouseButtonDown(int b) const { return pressed_.count(b) != 0; }
    bool GetMouseButtonUp(int b) const { return released_.count(b) != 0; }
    float mouseScrollDelta() const { return wheel_; }

    bool GetKey(Key k) const { return keysHeld_.count(k) != 0; }
    bool GetKeyDown(Key k) const { return keysDown_.count(k) != 0; }
    bool GetKeyUp(Key k) const { return keysUp_.count(k) != 0; }
    bool pending() const { return !queue_.empty(); }

private:
    std::deque<InputEvent> queue_;
    std::vector<Touch> touches_;
    Vec2 mouse_;
    std::set<int> held_, pressed_, released_;
    float wheel_ = 0;
    std::set<Key> keysHeld_, keysDown_, keysUp_;
};

}  // namespace engine
