#pragma once
// StartGame: the start scene's set-up of the album panel and the update prompt.
#include <functional>

#include "engine/Node.h"

namespace state {

class StartGame : public engine::Behaviour {
public:
    // The album panel's Init, when the scene has an album panel.
    std::function<void()> albumPanel;

    void OnStart() override;
};

}  // namespace state
