#pragma once
// The pause panel and the in-level pause button.
#include "engine/Node.h"

namespace ui {

class PausePanel : public engine::Behaviour, public engine::Single<PausePanel> {
public:
    void OnCreate() override;
    void Open();
    void Close();
    void Continue() { Close(); }
    // Abandons the level: no progress is recorded.
    void BackHome();
};

// Beside an engine::Button: its click opens the pause panel.
class PauseButton : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnClick();
};

engine::Node* BuildPausePanel(engine::Node& canvas, int theme);

}  // namespace ui
