#pragma once
// FailPanel: too many wrong taps in untimed play. Continue (advert) clears the
// wrong taps, skip (advert) moves on, retry starts the level over.
#include "engine/Node.h"

namespace ui {

class FailPanel : public engine::Behaviour, public engine::Single<FailPanel> {
public:
    engine::Node* continueAD = nullptr;
    engine::Node* skipAD = nullptr;
    engine::Node* retryBtn = nullptr;

    void OnCreate() override;
    void Open();
    void Close();
    void OnClickContinue();
    void ContinueGame();
    void OnClickSkip();
    void SkipStage();
    void OnClickRetry();
};

engine::Node* BuildFailPanel(engine::Node& canvas, int theme);

}  // namespace ui
