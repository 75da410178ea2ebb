#pragma once
// QuitPanel: the quit question on the start screen.
#include "engine/Node.h"

namespace ui {

class QuitPanel : public engine::Behaviour, public engine::Single<QuitPanel> {
public:
    engine::Node* yesbtn = nullptr;
    engine::Node* nobtn = nullptr;

    void OnCreate() override;
    void OnShow() override;
    void QuitGame();
    void Close();
};

engine::Node* BuildQuitPanel(engine::Node& canvas, int theme);

}  // namespace ui
