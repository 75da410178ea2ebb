#pragma once
// A reminder that pulses for as long as it shows.
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/UI.h"

namespace effects {

class RemindAnim : public engine::Behaviour {
public:
    engine::Image* img = nullptr;
    std::vector<std::string> animsprites;

    void OnStart() override;
    bool pulsing() const { return pulse_.IsPlaying(); }

private:
    engine::Tween pulse_;
};

}  // namespace effects
