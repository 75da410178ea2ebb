#pragma once
// TimeItemTestSetting: on the item bar, shows the infinite-time item instead
// of the time item to the time-item experiment's players, in timed levels.
#include "engine/Node.h"

namespace analytics {

class TimeItemTestSetting : public engine::Behaviour {
public:
    engine::Node* normalTimeitem = nullptr;
    engine::Node* infiniteTimeitem = nullptr;

    void OnStart() override;
    // The same choice for a given mode.
    void Apply(bool timeLimitMode);
};

}  // namespace analytics
