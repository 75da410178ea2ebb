#pragma once
// A line that draws itself, then a star at its end that cycles its sprites.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/UI.h"

namespace effects {

class starline : public engine::Behaviour {
public:
    engine::Image* line = nullptr;      // a filled image
    engine::Image* lineStar = nullptr;
    std::vector<std::string> lineStar_sprits;  // three sprites

    void OnStart() override;

private:
    engine::Routine Cycle();
};

}  // namespace effects
