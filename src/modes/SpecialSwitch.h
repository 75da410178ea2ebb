#pragma once
// The panel offered when the player taps the level title in a special level:
// leave the special level (the same one is offered again later) or go on.
#include "engine/Node.h"

namespace modes {

class SpecialSwitch : public engine::Behaviour, public engine::Single<SpecialSwitch> {
public:
    void OnCreate() override;
    void OnDestroy() override;

    void Open();
    void OnClickYes();
    void SkipSpecialLevel();
    void OnClickNo();
    void Close();
};

}  // namespace modes
