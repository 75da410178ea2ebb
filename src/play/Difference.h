#pragma once
// The found flag of one difference slot. The first picture's slots carry the
// found state for both pictures.
#include "engine/Node.h"

namespace play {

class Difference : public engine::Behaviour {
public:
    int index = 0;  // its slot, set in the scene to match its place in `differences`
    bool hasFound = false;

    // A tap on this difference: found the first time only.
    void OnClick();
    void BeFound();
};

}  // namespace play
