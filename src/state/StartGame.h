#pragma once
// StartGame: the start scene's set-up of the album panel and the update prompt.
#include <functional>

#include "engine/Node.h"

namespace state {

class StartGame : public engine::Behaviour, public engine::Single<StartGame> {
public:
    // The album panel's Init, when the scene has an album panel.
    std::function<void()> albumPanel;

    void OnCreate() override { ClaimSingle(this); }
    void OnStart() override;

    // The start scene is up: its start step has run and it is showing.
    static bool Showing();

private:
    bool started_ = false;
};

}  // namespace state
