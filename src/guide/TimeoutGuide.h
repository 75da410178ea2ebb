#pragma once
// The time-out guide: the first time a timed level gets down to 3 seconds the
// clock stops and the time items are lifted above a dark overlay with a line
// of text, until the player uses one. Its object is the overlay.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace guide {

class TimeoutGuide : public engine::Behaviour, public engine::Single<TimeoutGuide> {
public:
    engine::Node* timeitem = nullptr;
    engine::Node* infinitetimeitem = nullptr;
    engine::Node* textTrans = nullptr;
    engine::Text* text = nullptr;
    engine::Node* buttonParent = nullptr;

    static constexpr const char* kKey = "TimeoutGuide";

    void OnCreate() override;
    void SetText();
    void ShowGuide();
    void HideGuide();
    bool showing() const;

    // The guide has been shown, or a time item used.
    static bool hasUsed();

private:
    void Lift(engine::Node* button);
    int timeitemIndex_ = -1, infiniteIndex_ = -1;
};

}  // namespace guide
