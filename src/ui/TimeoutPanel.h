#pragma once
// TimeoutPanel: the time ran out. Continue (advert) adds 45 s, infinite time
// (advert, for one test group) stops the clock, restart starts over.
#include <functional>

#include "engine/Node.h"

namespace ui {

class TimeoutPanel : public engine::Behaviour, public engine::Single<TimeoutPanel> {
public:
    engine::Node* restart = nullptr;
    engine::Node* continueAD = nullptr;
    engine::Node* infiniteTime = nullptr;
    engine::Node* continueText = nullptr;   // the words over the continue button
    engine::Node* infiniteText = nullptr;   // and over the infinite-time one

    void OnCreate() override;
    void OnShow() override;

    void Open();
    void Close(std::function<void()> callback = nullptr);
    void SetButton();
    void OnClickAD();
    void OnClickAD_Infinite();
    void ContinueAdd60sec();
    void ContinueWithInfiniteTime();
    void Restart();
    void RestartPlus30S();
};

engine::Node* BuildTimeoutPanel(engine::Node& canvas, int theme);

}  // namespace ui
