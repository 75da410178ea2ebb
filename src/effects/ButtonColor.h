#pragma once
// The greyed look of a button that cannot be used now, and back to normal.
#include <string>
#include <vector>

#include "engine/UI.h"

namespace effects {

class ButtonColor : public engine::Behaviour {
public:
    std::vector<engine::Image*> btnImg;    // images whose sprites are swapped
    std::vector<std::string> normalbtn;    // index-parallel to btnImg
    std::vector<std::string> greybtn;
    engine::Text* btnText = nullptr;       // its outline colour follows the state
    engine::Image* mask = nullptr;         // laid over the button when grey
    float normal_r = 1, normal_g = 1, normal_b = 1, normal_a = 1;
    float grey_r = 0.31f, grey_g = 0.34f, grey_b = 0.3f, grey_a = 1;
    engine::Node* hideobj = nullptr;       // shown only in the normal state
    bool hiding = false;                   // fade the whole button out when grey

    void SetNormal() { Apply(false); }
    void SetGrey() { Apply(true); }

private:
    void Apply(bool grey);
};

}  // namespace effects
