#pragma once
// The album entry: opens the album panel from main level 31 on; before that a
// toast says when albums unlock. Its own object hides when created; the start
// screen's album button calls OnClick.
#include "engine/Node.h"

namespace modes {

class AlbumEnter : public engine::Behaviour {
public:
    static constexpr int kUnlockLevel = 30;

    void OnCreate() override;
    void OnClick();
};

}  // namespace modes
