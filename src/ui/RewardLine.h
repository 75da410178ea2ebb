#pragma once
// RewardLine: the success panel's bonus bar, one step per level won, ten to a
// box; RewardBox: the box at its end.
#include <string>

#include "engine/Node.h"
#include "engine/UI.h"

namespace ui {

class RewardLine : public engine::Behaviour, public engine::Single<RewardLine> {
public:
    engine::Image* progressImg = nullptr;  // filled horizontally
    engine::Image* efxImg = nullptr;       // marker travelling along the bar
    engine::Text* progressText = nullptr;  // "3/10"

    void OnCreate() override { ClaimSingle(this); }
    // `count` steps of ten, animated over `deltaTime` seconds.
    void SetProgress(int count, float deltaTime);
    // A fraction 0..1 over 0.4 s; the text is left alone.
    void SetProgress(float fa);
    void SetText(const std::string& txt);

private:
    void Animate(float end, float deltaTime, int count);
};

class RewardBox : public engine::Behaviour {
public:
    engine::Image* boxImg = nullptr;
    std::string box_close, box_open;
    void Open() {
        if (boxImg) boxImg->sprite = box_open;
    }
    void Reset() {
        if (boxImg) boxImg->sprite = box_close;
    }
};

}  // namespace ui
