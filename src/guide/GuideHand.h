#pragma once
// The pointing hand: finger up, then pressed, over and over.
#include <array>
#include <string>

#include "engine/Node.h"
#include "engine/Tween.h"

namespace guide {

class GuideHand : public engine::Behaviour {
public:
    std::array<std::string, 2> animsprites;  // finger up, finger pressed

    void OnCreate() override;
    // Which sprite shows now (0 or 1).
    int frame() const { return frame_; }

private:
    void Up();
    void Press();
    void Show(int i);
    engine::Tween tween_;
    int frame_ = 0;
};

}  // namespace guide
