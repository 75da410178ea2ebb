#pragma once
// The idle reminder: after 15 seconds of play without a find or an item, a
// pulsing pointer shows at the hint button (with one sound a level).
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/UI.h"

namespace play {

class ItemRemind : public engine::Behaviour, public engine::Single<ItemRemind> {
public:
    engine::Image* img = nullptr;
    std::vector<std::string> animsprites;
    bool sound = false;
    int hinttime = 15;
    float ht = 0;

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void Reset();
};

}  // namespace play
