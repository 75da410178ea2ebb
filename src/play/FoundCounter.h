#pragma once
// The row of found-difference slots (five for normal play, ten for special
// levels). A slot turns found a second after the find, when the particle
// from the difference has landed on it.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace play {

class FoundCounter : public engine::Behaviour {
public:
    std::vector<engine::Image*> count;
    std::string foundSpr, notFoundSpr;
    std::string lizi;  // a particle sprite kept with the counter

    void SetCount(int ct);
    void OnSuccess();
    engine::Routine SuccessRoutine();
};

}  // namespace play
