#pragma once
// The cross shown where a wrong tap landed: it fades out while rising.
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

// What a cross looks like; the picture makes a copy at each wrong tap.
struct WrongMarkTemplate {
    std::string sprite = "UI/Common/wrong_cross.png";
    engine::Vec2 size{110, 110};
};

class WrongMark : public engine::Behaviour {
public:
    engine::Image* mark = nullptr;

    // Opaque at once; after 0.1 s fades out and rises 30 units over showtime;
    // with destroy, goes 0.1 s after the fade.
    void ShowMark(float showtime, bool destroy);

    // A copy of the template under parent, centred on a world point.
    static WrongMark* Create(engine::Node& parent, engine::Vec2 world, const WrongMarkTemplate& t);
};

}  // namespace play
