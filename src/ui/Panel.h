#pragma once
// Panel: the slide of a pop-up window. Every managed panel object carries one
// beside its controller; it parks the object one canvas height above its open
// place and slides it in and out.
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"

namespace ui {

class Panel : public engine::Behaviour {
public:
    // When false the back key leaves this panel open.
    bool easytoClose = true;
    engine::Tween largenTween;
    engine::Tween minifyTween;
    // When true the object is destroyed once it has slid out.
    bool destroyAfterClose = false;
    // Height of the main canvas; the parked position is this far above.
    float hg = 0;

    void OnCreate() override;

    void Open(float dt, std::function<void()> action = nullptr, float delay = 0);
    void Close(float dt, std::function<void()> action = nullptr, float delay = 0);

private:
    void ReadHeight();
    bool heightRead_ = false;
    // Run when the running slide-out ends: its own caller's and any later ones'.
    std::vector<std::function<void()>> closeActions_;
};

// The scene object carrying this tag (first found, depth first), or null.
engine::Node* FindWithTag(const std::string& tag);

// The Panel beside a controller, or null when there is no controller.
template <class T>
Panel* PanelOf(T* controller) {
    return controller && controller->node() ? controller->node()->template GetComponent<Panel>() : nullptr;
}

}  // namespace ui
